// The plane in a browser page: the page draws each result beside its
// terminal and shows its working. The program hands its host the float
// values it read and computed, and what it has decided about them (which
// can be drawn, their arguments, whether there are arcs), the operation's
// facts, and the caption written with the program's own number text, so
// that the page never formats or reads back a number of the program's.
// Under node, whose host draws nothing, this does nothing. See web/host.md
// for what a host gives.
#include "plane.h"

#include "number_text.h"
#include "plane_caption.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <emscripten.h>
#include <string>

namespace {

EM_JS(bool, host_draws, (), { return typeof Module.host.draw === "function"; });

EM_JS(void, host_draw,
      (const char* facts, std::size_t facts_size, float a1, float b1, float a2, float b2,
       float real, float imag),
      {
          const result = JSON.parse(new TextDecoder().decode(HEAPU8.subarray(facts, facts + facts_size)));
          const values = [[a1, b1], [a2, b2], [real, imag]];
          ["z1", "z2", "result"].forEach((name, k) => {
              result[name].re = values[k][0];
              result[name].im = values[k][1];
          });
          Module.host.draw(result);
      });

// A JSON string: the texts hold no control characters, but may hold quotes.
std::string json(std::string_view text)
{
    std::string quoted = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\')
            quoted += '\\';
        quoted += c;
    }
    return quoted + "\"";
}

// A float as JSON: NaN (an undefined argument) is null.
std::string json(float value)
{
    if (std::isnan(value))
        return "null";
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", double(value));
    return text;
}

std::string json(const OperationFacts& facts)
{
    return "{\"key\":" + json(facts.key) + ",\"title\":" + json(facts.title) +
           ",\"symbol\":" + json(facts.symbol) + ",\"name\":" + json(facts.name) +
           ",\"rule\":" + json(facts.rule) + ",\"polarRule\":" + json(facts.polar_rule) +
           ",\"formula\":" + json(facts.formula) + "}";
}

std::string json(Complex z, int digits)
{
    return "{\"drawn\":" + std::string(drawable(z) ? "true" : "false") +
           ",\"argument\":{\"centered\":" + json(argument_degrees(z, ArgumentRange::centered)) +
           ",\"positive\":" + json(argument_degrees(z, ArgumentRange::positive)) +
           "},\"text\":" + json(complex_text(z, digits)) + ",\"parts\":[" +
           json(number_text(z.real, digits).view()) + "," +
           json(number_text(z.imag, digits).view()) + "]}";
}

} // namespace

void draw_on_plane(Operation operation, Complex z1, Complex z2, Complex result,
                   std::string_view heading)
{
    static const bool draws = host_draws();
    if (!draws)
        return;
    // Numbers as the result line writes them: the host's environment may
    // set the exponent's digits, as it does for the dialogue.
    int digits = exponent_digits(std::getenv("PRINTF_EXPONENT_DIGITS"));
    auto caption = [&](ArgumentRange range) {
        return json(plane_caption(operation, z1, z2, result, digits, range));
    };
    // The result line as the program writes it next: its heading without
    // the line feeds before it, and the result's text.
    std::string line = std::string(heading.substr(heading.find_first_not_of('\n'))) +
                       complex_text(result, digits);
    std::string facts =
        "{\"operation\":" + json(facts_of(operation)) + ",\"line\":" + json(line) +
        ",\"z1\":" + json(z1, digits) +
        ",\"z2\":" + json(z2, digits) + ",\"result\":" + json(result, digits) + ",\"arcs\":" +
        (has_arcs(operation, z1, z2, result) ? "true" : "false") +
        ",\"captions\":{\"centered\":" + caption(ArgumentRange::centered) +
        ",\"positive\":" + caption(ArgumentRange::positive) + "}}";
    host_draw(facts.data(), facts.size(), z1.real, z1.imag, z2.real, z2.imag, result.real,
              result.imag);
}
