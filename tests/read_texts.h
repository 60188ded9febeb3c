// Texts for the number read, of every shape it accepts, each cut by a
// character that stops it or by the end of the input, generated from a
// seed: the same texts on every processor.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <random>
#include <string>

class ReadTexts {
public:
    explicit ReadTexts(std::uint32_t seed) : random_(seed) {}

    struct Text {
        std::string number;  // what the read must take
        std::string value;   // its numeric part, for strtod ("" if no digit)
        std::string rest;    // what must stay in the input
    };

    Text next();

private:
    Text near_halfway();
    bool chance(unsigned one_in) { return random_() % one_in == 0; }
    std::string pick(std::initializer_list<const char*> options);
    std::string digit_run(std::size_t length);
    std::string digits();
    std::string exponent_digits();
    std::string stop(const std::string& number, bool point, bool marker,
                     const std::string& exponent_sign, const std::string& exponent);

    std::mt19937 random_;
};
