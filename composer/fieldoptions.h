// SPDX-License-Identifier: MIT
#pragma once

#include <string_view>

// The eight check boxes as they stand when Add field is pressed; true means ticked.
struct FieldOptions {
    bool optchar = false;
    bool optvar = false;
    bool optnumber = false;
    bool optdate = false;
    bool optnull = false;
    bool optpk = false;
    bool optfk = false;
    bool optcheck = false;
};

// Each box's control name and its flag: the window reads its boxes through
// this list, and the tests and the fuzzer tick them through it.
struct FieldBox {
    const char *name;
    bool FieldOptions::*flag;
};

inline constexpr FieldBox fieldboxes[] = {
    {"optchar", &FieldOptions::optchar}, {"optvar", &FieldOptions::optvar}, {"optnumber", &FieldOptions::optnumber},
    {"optdate", &FieldOptions::optdate}, {"optnull", &FieldOptions::optnull}, {"optpk", &FieldOptions::optpk},
    {"optfk", &FieldOptions::optfk},     {"optcheck", &FieldOptions::optcheck},
};

// The box of that name ("optchar"), or none.
inline const FieldBox *fieldbox(std::string_view name)
{
    for (const FieldBox &box : fieldboxes) {
        if (name == box.name)
            return &box;
    }
    return nullptr;
}
