// SPDX-License-Identifier: MIT
#pragma once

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
