#ifndef VYICONS_H
#define VYICONS_H

// The icon resources live in a static library, so nothing registers them
// unless a user asks: call this before the first ":/icons/" lookup.
void vyInitIcons();

#endif
