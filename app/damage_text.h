#pragma once
// How a damaged save's damage is described to the player, in the window and at the terminal.
#include <string>

#include "app/character_file.h"
#include "app/texts.h"

// Where reading stopped and why, in `language` (GBK, as the window's texts are).
std::string DescribeDamage(const Damage& damage, Language language);
