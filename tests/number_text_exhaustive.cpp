// Checks the number text of all 2^32 float bit patterns, in both exponent
// widths, against the C library's printf, and prints how many differ.
// Takes a while: it is built with the tests but not run by them.
//
//   number_text_exhaustive [first last]   (bit patterns, hex, inclusive)

#include "number_text.h"
#include "number_text_reference.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

int main(int argc, char** argv)
{
    std::uint64_t first = 0, last = 0xFFFFFFFF;
    if (argc == 3) {
        first = std::strtoull(argv[1], nullptr, 16);
        last = std::strtoull(argv[2], nullptr, 16);
    }
    // Counters of 32 bits: some processors (armel) have no 64-bit atomics.
    constexpr std::uint64_t chunk = 1 << 20;
    const std::uint64_t chunks = (last - first) / chunk + 1;
    std::atomic<std::uint32_t> next_chunk{0};
    std::atomic<std::uint32_t> reported{0};
    unsigned count = std::max(1u, std::thread::hardware_concurrency());
    std::vector<std::uint64_t> differ(count, 0);
    auto work = [&](unsigned thread) {
        for (;;) {
            std::uint64_t k = next_chunk.fetch_add(1);
            if (k >= chunks)
                return;
            std::uint64_t from = first + k * chunk;
            std::uint64_t to = std::min(from + chunk - 1, last);
            for (std::uint64_t bits = from; bits <= to; ++bits) {
                float value = std::bit_cast<float>(static_cast<std::uint32_t>(bits));
                for (int width : {2, 3}) {
                    if (number_text(value, width).view() != reference_text(value, width)) {
                        ++differ[thread];
                        if (reported.load() < 10 && reported.fetch_add(1) < 10)
                            std::printf("differs: 0x%08llx width %d\n",
                                        static_cast<unsigned long long>(bits), width);
                    }
                }
            }
        }
    };
    std::vector<std::thread> threads;
    for (unsigned k = 0; k < count; ++k)
        threads.emplace_back(work, k);
    for (auto& thread : threads)
        thread.join();
    std::uint64_t total = 0;
    for (std::uint64_t d : differ)
        total += d;
    std::printf("%llu of %llu patterns x 2 widths differ\n",
                static_cast<unsigned long long>(total),
                static_cast<unsigned long long>(last - first + 1));
    return total == 0 ? 0 : 1;
}
