// Every build writes, reads and computes what the native build does, bit for
// bit, on the generated cases the oracle tests check natively (label
// oracle): the number text of a million float patterns and of every
// halfway case, 300,000 number reads and 40,000 operand sets. Each table's
// results are folded into one digest, the native build's value below. Under
// an emulator this is far faster than working the oracles out again, and
// holds a foreign build to exactly the outputs the oracles approved.
//
// When a digest differs on one build only, `ctest -L oracle` there finds
// the case. When the cases themselves change, the native run of this test
// prints the new digests.

#include "arithmetic.h"
#include "float_samples.h"
#include "input.h"
#include "number_read.h"
#include "number_text.h"
#include "operand_sets.h"
#include "read_texts.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <string_view>

namespace {

// FNV-1a over bytes, and over words by value, so that byte order makes no
// difference.
class Digest {
public:
    void add(std::string_view bytes)
    {
        for (unsigned char byte : bytes)
            value_ = (value_ ^ byte) * 0x100000001B3u;
    }
    void add(std::uint32_t word)
    {
        for (int shift = 0; shift < 32; shift += 8)
            value_ = (value_ ^ ((word >> shift) & 0xFF)) * 0x100000001B3u;
    }
    // Any NaN as one: which NaN a processor makes is not the program's to say.
    void add(float value) { add(std::isnan(value) ? 0x7FC00000u : std::bit_cast<std::uint32_t>(value)); }
    std::uint64_t value() const { return value_; }

private:
    std::uint64_t value_ = 0xCBF29CE484222325u;
};

TEST(SameAsNative, NumberTexts)
{
    Digest digest;
    for (const auto& floats : {sample_floats(), halfway_floats()}) {
        for (float value : floats) {
            for (int width : {2, 3}) {
                digest.add(number_text(value, width).view());
                digest.add(std::string_view("\n"));
            }
        }
    }
    EXPECT_EQ(digest.value(), 0x18B2A65246225867u) << std::hex << "digest 0x" << digest.value();
}

TEST(SameAsNative, NumberReads)
{
    Digest digest;
    ReadTexts texts(20261215);
    for (int k = 0; k < 300'000; ++k) {
        ReadTexts::Text text = texts.next();
        std::string input = text.number + text.rest;
        Input in{input};
        float value = 1234.5f;
        digest.add(read_number(in, value) ? 1u : 0u);
        digest.add(value);
        digest.add(in.pending());
        digest.add(std::string_view("\n"));
    }
    EXPECT_EQ(digest.value(), 0xA6E66CF7EA755373u) << std::hex << "digest 0x" << digest.value();
}

TEST(SameAsNative, Arithmetic)
{
    Digest digest;
    OperandSets operands(20261215);
    for (int k = 0; k < 40'000; ++k) {
        auto [a1, b1, a2, b2] = operands.next();
        for (auto operation : {add, subtract, multiply, divide}) {
            Complex result = operation(a1, b1, a2, b2);
            digest.add(result.real);
            digest.add(result.imag);
        }
    }
    EXPECT_EQ(digest.value(), 0xC2131659BFC64104u) << std::hex << "digest 0x" << digest.value();
}

} // namespace
