#include "plane_caption.h"

#include "number_text.h"

#include <cmath>
#include <limits>
#include <numbers>

namespace {

std::string text_of(float value, int exponent_digits)
{
    return std::string(number_text(value, exponent_digits).view());
}

// What keeps a part off the plane, or null.
const char* trouble(float part)
{
    if (std::isnan(part))
        return "non è un numero";
    if (std::isinf(part))
        return "è infinita";
    return nullptr;
}

// "la parte reale è infinita", "le due parti non sono numeri"...
std::string why_not_drawn(Complex z)
{
    const char* real = trouble(z.real);
    const char* imag = trouble(z.imag);
    if (real && imag && std::string_view(real) == imag)
        return std::isnan(z.real) ? "le due parti non sono numeri" : "le due parti sono infinite";
    std::string why;
    if (real)
        why = std::string("la parte reale ") + real;
    if (real && imag)
        why += " e ";
    if (imag)
        why += std::string("la parte immaginaria ") + imag;
    return why;
}

std::string modulus_text(Complex z, int exponent_digits)
{
    constexpr float largest = std::numeric_limits<float>::max();
    double modulus = std::hypot(double(z.real), double(z.imag));
    // Two parts near the float range's end have a modulus beyond it.
    if (modulus > largest && !std::isinf(modulus))
        return "oltre " + text_of(largest, exponent_digits);
    return text_of(static_cast<float>(modulus), exponent_digits);
}

std::string argument_text(Complex z, int exponent_digits)
{
    // -1 -0i lies on the negative real axis as much as -1 +0i does: 180°.
    double imag = z.imag == 0 ? 0.0 : double(z.imag);
    double degrees = std::atan2(imag, double(z.real)) * (180 / std::numbers::pi);
    return text_of(static_cast<float>(degrees), exponent_digits) + "°";
}

const char* operation_name(Operation operation)
{
    switch (operation) {
    case Operation::sum: return "Somma";
    case Operation::difference: return "Sottrazione";
    case Operation::product: return "Prodotto";
    case Operation::quotient: return "Quoziente";
    }
    return "";
}

// What the figure shows of the operation. A zero has no argument: then no
// arcs.
const char* geometry(Operation operation, bool has_zero)
{
    if (has_zero && operation == Operation::product)
        return "Il modulo del risultato è il prodotto dei moduli; lo zero non ha argomento: "
               "niente archi.";
    if (has_zero && operation == Operation::quotient)
        return "Il modulo del risultato è il quoziente dei moduli; lo zero non ha argomento: "
               "niente archi.";
    switch (operation) {
    case Operation::sum:
        return "Il risultato è la diagonale del parallelogramma che ha per lati Z1 e Z2: "
               "Z2, riportato dalla punta di Z1, arriva alla punta del risultato.";
    case Operation::difference:
        return "Sottrarre Z2 è sommare il suo opposto −Z2 (tratteggiato): il risultato è la "
               "diagonale del parallelogramma che ha per lati Z1 e −Z2.";
    case Operation::product:
        return "Il modulo del risultato è il prodotto dei moduli; il suo argomento è la somma "
               "degli argomenti, a meno di giri interi di 360°: negli archi, α = arg Z1, "
               "β = arg Z2 e α + β = arg risultato.";
    case Operation::quotient:
        return "Il modulo del risultato è il quoziente dei moduli; il suo argomento è la "
               "differenza degli argomenti, a meno di giri interi di 360°: negli archi, "
               "α = arg Z1, β = arg Z2 e α − β = arg risultato.";
    }
    return "";
}

} // namespace

std::string complex_text(Complex z, int exponent_digits)
{
    return text_of(z.real, exponent_digits) + (z.imag >= 0 ? " +" : " ") +
           text_of(z.imag, exponent_digits) + "i";
}

bool drawable(Complex z) { return std::isfinite(z.real) && std::isfinite(z.imag); }

std::string polar_text(Complex z, int exponent_digits)
{
    if (std::isnan(z.real) || std::isnan(z.imag))
        return "modulo e argomento non definiti; non si può disegnare: " + why_not_drawn(z);
    std::string text = "modulo " + modulus_text(z, exponent_digits) + ", argomento ";
    if (z.real == 0 && z.imag == 0)
        return text + "non definito";
    text += argument_text(z, exponent_digits);
    if (!drawable(z))
        text += "; non si può disegnare: " + why_not_drawn(z);
    return text;
}

std::string plane_caption(Operation operation, Complex z1, Complex z2, Complex result,
                          int exponent_digits)
{
    auto number = [exponent_digits](const char* name, Complex z) {
        return std::string(name) + " = " + complex_text(z, exponent_digits) + " (" +
               polar_text(z, exponent_digits) + ")";
    };
    std::string caption = std::string(operation_name(operation)) + ": " + number("Z1", z1) + "; " +
                          number("Z2", z2) + "; " + number("risultato", result) + ".";
    auto zero = [](Complex z) { return z.real == 0 && z.imag == 0; };
    if (drawable(z1) && drawable(z2) && drawable(result))
        caption += std::string(" ") + geometry(operation, zero(z1) || zero(z2) || zero(result));
    return caption;
}
