// The plane in a browser page: the page draws each result beside its
// terminal. The program hands its host the float values it read and
// computed, for the drawing, and the caption written with the program's own
// number text, so that the page never formats or reads back a number of the
// program's. Under node, whose host draws nothing, this does nothing. See
// web/host.md for what a host gives.
#include "plane.h"

#include "number_text.h"
#include "plane_caption.h"

#include <cstdlib>
#include <emscripten.h>
#include <string>

namespace {

EM_JS(bool, host_draws, (), { return typeof Module.host.draw === "function"; });

EM_JS(void, host_draw,
      (int operation, float a1, float b1, float a2, float b2, float real, float imag,
       const char* caption, std::size_t caption_size),
      {
          const number = (re, im) => ({ re, im });
          Module.host.draw({
              operation: ["somma", "sottrazione", "prodotto", "quoziente"][operation],
              z1: number(a1, b1),
              z2: number(a2, b2),
              result: number(real, imag),
              caption: new TextDecoder().decode(HEAPU8.subarray(caption, caption + caption_size)),
          });
      });

int operation_index(Operation operation)
{
    switch (operation) {
    case Operation::sum: return 0;
    case Operation::difference: return 1;
    case Operation::product: return 2;
    case Operation::quotient: return 3;
    }
    return 0;
}

} // namespace

void draw_on_plane(Operation operation, Complex z1, Complex z2, Complex result)
{
    static const bool draws = host_draws();
    if (!draws)
        return;
    // Numbers as the result line writes them: the host's environment may
    // set the exponent's digits, as it does for the dialogue.
    int digits = exponent_digits(std::getenv("PRINTF_EXPONENT_DIGITS"));
    std::string caption = plane_caption(operation, z1, z2, result, digits);
    host_draw(operation_index(operation), z1.real, z1.imag, z2.real, z2.imag, result.real,
              result.imag, caption.data(), caption.size());
}
