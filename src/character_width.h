// How many columns a terminal gives one character: 0 for a mark drawn over
// the character before it, 2 for a wide (East Asian) character or an emoji,
// 1 for the rest; as glibc's wcwidth says, which tmux and most terminals
// draw by.
#pragma once

int character_width(char32_t c);
