// SPDX-License-Identifier: MIT
#pragma once

#include "checker.h"
#include "names.h"
#include "nameset.h"
#include "statement.h"

#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

// The rules, applied to every statement the reader finds, in order. Each
// fault marks its statement as one Oracle refuses; only faults in words of
// the line to be added become findings. A statement counts as created, for
// the ones after it, only when it was read whole and the checker is sure
// Oracle runs it: no fault, no name it cannot classify, no foreign key to a
// table it does not know, no check it cannot read.
class Checks : public Listener {
public:
    void opened(const Token &name) override;
    void element(const Element &element) override;
    void ended(bool closed) override;

    std::vector<Finding> findings;

private:
    std::unordered_set<std::string> m_said; // the sentences of `findings`, which name code and subject

    enum class Role { Table, Column, Constraint, KeyColumn, Reference };

    struct Column {
        NameKey key;
        Token type;
    };
    // A table an earlier statement creates: ranges of m_columnpool and m_keypool.
    struct Table {
        Token name;
        std::uint32_t columns, columnsend;
        std::uint32_t keys, keysend;
    };
    // A primary or unique key: a range of m_keycolumns.
    struct Key {
        std::uint32_t first, last;
    };

    Name judgename(const Token &word, Role role);
    bool faulty(const Token &at);
    void add(const char *code, std::string_view subject, std::string sentence);

    void column(const Element &e);
    void constraint(const Element &e, const Constraint &c);
    void key(const Element &e, const Constraint &c);
    void reference(const Element &e, const Constraint &c);
    bool checkreadable(const Element &e, const Constraint &c) const;
    bool keysknown() const;

    // The statement being read.
    bool m_open = false;
    Token m_table;
    Name m_tablename;
    bool m_faulty = false;
    bool m_uncertain = false;
    bool m_haspk = false;
    NameMap<std::uint32_t> m_columns;     // to its place in m_columnpool
    NameMap<char> m_constraints;
    std::vector<NameKey> m_constraintlist;
    std::uint32_t m_firstcolumn = 0;
    std::uint32_t m_firstkey = 0;
    std::uint32_t m_firstkeycolumn = 0;

    // What the statements before it created.
    NameMap<std::uint32_t> m_tables;      // to its place in m_created
    NameMap<Token> m_namespace;           // constraint name to its table's name
    std::vector<Table> m_created;
    std::vector<Column> m_columnpool;
    std::vector<Key> m_keypool;
    std::vector<NameKey> m_keycolumns;
};
