// The complex plane a platform may draw each result on.
//
// The page in a browser draws the last operation beside its terminal: Z1,
// Z2 and the result as arrows, with the operation's geometry. A console has
// nowhere to draw, and its file does nothing. Each platform has its own
// source file behind this one function, as for the terminal.
#pragma once

#include "arithmetic.h"
#include "operations.h"

#include <string_view>

// Called once the result of `operation` on z1 and z2 is computed: the
// values the program read and the value it stores, as they are, and the
// heading the result line starts with.
void draw_on_plane(Operation operation, Complex z1, Complex z2, Complex result,
                   std::string_view heading);
