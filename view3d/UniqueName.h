#pragma once
#include <string>

// Unique names for cameras and lights. The candidate starts as the base
// name; every element bearing the candidate raises the counter and the
// candidate becomes base + counter written with three digits (001..999,
// more digits past 999). Walks are repeated until one finds no match.
// `nameOf(element)` yields the element's name, comparable with std::string. Answers the
// counter (0 when the base name was free) and writes the candidate back.
template <typename Range, typename NameOf>
int makeUniqueName(std::string& name, const Range& elements, NameOf nameOf)
{
    const std::string base = name;
    std::string candidate = base;
    int counter = 0;
    bool changed = true;
    while (changed)
    {
        changed = false;
        for (const auto& element : elements)
        {
            if (nameOf(element) != candidate)
                continue;
            ++counter;
            std::string digits = std::to_string(counter);
            if (digits.size() < 3)
                digits.insert(0, 3 - digits.size(), '0');
            candidate = base + digits;
            changed = true;
        }
    }
    name = candidate;
    return counter;
}
