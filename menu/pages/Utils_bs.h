// Text utilities the game uses wherever a number becomes a text: prices, bus ownership keys, the level
// timer, the fail offers and the dashboard's speed readout. Static functions only.
#pragma once

#include <string>
#include <string_view>

class Utils_bs {
public:
    static constexpr int kTableFirst = 1;     // the smallest number served from the table
    static constexpr int kTableLast = 300;    // the largest number served from the table
    static constexpr int kScratchTexts = 16;  // texts outside the table kept alive per thread

    // The decimal text of valuee ("-" as the minus sign). 1..300 come from a table built once, live for
    // the whole run and cost nothing per call. Any other number is written into one of a ring of
    // per-thread texts, without allocating either; such a text stays valid until kScratchTexts more
    // texts outside the table have been made on the same thread, so copy it to keep it.
    static const std::string& toStringFast(int valuee);

    // The text with the five XML special characters replaced (& < > " '); empty gives empty.
    static std::string getEscapedString(std::string_view ToEscape);
};
