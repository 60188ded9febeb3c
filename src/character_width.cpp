#include "character_width.h"

#include "character_width_table.h"

#include <algorithm>
#include <iterator>

namespace {

using character_width_table::Range;

template <std::size_t n>
bool in(const Range (&ranges)[n], char32_t c)
{
    // The ranges are sorted and apart: the one that could hold c is the
    // first that doesn't end before it.
    const Range* range = std::lower_bound(std::begin(ranges), std::end(ranges), c,
                                          [](const Range& r, char32_t point) { return r.last < point; });
    return range != std::end(ranges) && range->first <= c;
}

} // namespace

static_assert(character_width_table::zero[0].first >= 0x300 && character_width_table::wide[0].first >= 0x300);

int character_width(char32_t c)
{
    if (c < 0x300)
        return 1;  // the common case: no mark or wide character comes before U+0300
    if (in(character_width_table::zero, c))
        return 0;
    return in(character_width_table::wide, c) ? 2 : 1;
}
