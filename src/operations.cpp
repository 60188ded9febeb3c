#include "operations.h"

namespace {

// MathML pieces for the formulae: a subscripted letter, and an operator.
#define A1 "<msub><mi>a</mi><mn>1</mn></msub>"
#define B1 "<msub><mi>b</mi><mn>1</mn></msub>"
#define A2 "<msub><mi>a</mi><mn>2</mn></msub>"
#define B2 "<msub><mi>b</mi><mn>2</mn></msub>"
#define Z1 "<msub><mi>Z</mi><mn>1</mn></msub>"
#define Z2 "<msub><mi>Z</mi><mn>2</mn></msub>"
#define OP(x) "<mo>" x "</mo>"
#define PAREN(x) OP("(") x OP(")")
#define SQUARE(x) "<msup>" x "<mn>2</mn></msup>"

constexpr OperationFacts operations[] = {
    {"somma", "Somma", "+", "Z1 + Z2",
     "Z1 + Z2 è la diagonale del parallelogramma che ha per lati Z1 e Z2: Z2, riportato dalla "
     "punta di Z1, arriva alla punta di Z1 + Z2.",
     "",
     "<math>" Z1 OP("+") Z2 OP("=") PAREN(A1 OP("+") A2) OP("+") PAREN(B1 OP("+") B2)
     "<mi>i</mi></math>"},
    {"sottrazione", "Sottrazione", "−", "Z1 − Z2",
     "Sottrarre Z2 equivale a sommare l'opposto −Z2 (a trattini corti): Z1 − Z2 è la diagonale "
     "del parallelogramma che ha per lati Z1 e −Z2, e il suo modulo |Z1 − Z2| è la distanza tra "
     "le punte di Z1 e di Z2 (il segmento tra le due).",
     "",
     "<math>" Z1 OP("−") Z2 OP("=") PAREN(A1 OP("−") A2) OP("+") PAREN(B1 OP("−") B2)
     "<mi>i</mi></math>"},
    {"prodotto", "Prodotto", "·", "Z1 · Z2",
     "Il modulo di Z1 · Z2 è il prodotto dei moduli e il suo argomento è la somma degli "
     "argomenti, a meno di multipli di 360°. Gli archi mostrano α = arg Z1, β = arg Z2 e "
     "α + β = arg(Z1 · Z2).",
     "i moduli si moltiplicano, gli argomenti si sommano",
     "<math>" Z1 OP("·") Z2 OP("=") PAREN(A1 A2 OP("−") B1 B2) OP("+") PAREN(A1 B2 OP("+") A2 B1)
     "<mi>i</mi></math>"},
    {"quoziente", "Quoziente", "/", "Z1 / Z2",
     "Il modulo di Z1 / Z2 è il quoziente dei moduli e il suo argomento è la differenza degli "
     "argomenti, a meno di multipli di 360°. Gli archi mostrano α = arg Z1, β = arg Z2 e "
     "α − β = arg(Z1 / Z2).",
     "i moduli si dividono, gli argomenti si sottraggono",
     "<math>" Z1 OP("/") Z2 OP("=") "<mfrac><mrow>" A1 A2 OP("+") B1 B2 "</mrow><mrow>"
     SQUARE(A2) OP("+") SQUARE(B2) "</mrow></mfrac>" OP("+") "<mfrac><mrow>" B1 A2 OP("−") A1 B2
     "</mrow><mrow>" SQUARE(A2) OP("+") SQUARE(B2) "</mrow></mfrac><mi>i</mi></math>"},
};

} // namespace

const OperationFacts& facts_of(Operation operation)
{
    return operations[static_cast<int>(operation)];
}
