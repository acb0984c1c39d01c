// SPDX-License-Identifier: MIT
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

// Every generated piece is fixed text and answers laid end to end with nothing between.
inline std::string join(std::initializer_list<std::string_view> pieces)
{
    std::size_t size = 0;
    for (std::string_view piece : pieces)
        size += piece.size();
    std::string out;
    out.reserve(size);
    for (std::string_view piece : pieces)
        out.append(piece);
    return out;
}

// Every constraint is named table_column_kind: EMP_EMPNO_pk. Nothing is shortened.
inline std::string constraintname(std::string_view table, std::string_view column, std::string_view kind)
{
    return join({table, "_", column, "_", kind});
}
