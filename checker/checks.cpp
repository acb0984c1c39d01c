// SPDX-License-Identifier: MIT
// Each rule names the page of Oracle's documentation it comes from: the SQL
// Language Reference ("Database Object Names and Qualifiers", "Data Types",
// the appendix "Oracle SQL Reserved Words") and the Error Messages reference
// for each code's meaning.
#include "checks.h"
#include "typelimits.h"

#include <algorithm>
#include <array>
#include <string>

namespace {

// Beyond these a statement is not judged certain to run: Oracle's bounds, and the checker's own.
constexpr std::size_t mostcolumns = 1000; // Error Messages, ORA-01792: at most 1000 columns
constexpr std::uint32_t mostkeys = 16;     // beyond this the checker does not compare keys
constexpr std::uint32_t mostkeycolumns = 32; // Error Messages, ORA-01793: at most 32 columns in a key

const char *noun(int role)
{
    constexpr const char *nouns[] = {"Table name", "Column name", "Constraint name", "Key column", "Referenced table"};
    return nouns[role];
}

std::string str(std::string_view text) { return std::string(text); }

bool sametype(const Token &a, const Token &b)
{
    if (a.text.size() != b.text.size())
        return false;
    for (std::size_t i = 0; i < a.text.size(); ++i) {
        const auto up = [](char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; };
        if (up(a.text[i]) != up(b.text[i]))
            return false;
    }
    return true;
}

} // namespace

bool Checks::faulty(const Token &at)
{
    m_faulty = true;
    return at.pending;
}

// Each finding once, however often the pending text repeats it.
void Checks::add(const char *code, std::string_view subject, std::string sentence)
{
    if (m_said.insert(sentence).second)
        findings.push_back({code, std::string(subject), std::move(sentence)});
}

// "Database Object Names and Qualifiers", rules 2, 3, 6 and 7; the Error
// Messages give ORA-00903 (invalid table name) for a table and ORA-00904
// (invalid identifier) for other names, ORA-00972 (identifier is too long).
Name Checks::judgename(const Token &word, Role role)
{
    const Name name = readname(word.text);
    const bool table = role == Role::Table || role == Role::Reference;
    const char *code = table ? "ORA-00903" : "ORA-00904";
    const auto what = [&] { return std::string(noun(int(role))) + " " + str(word.text); };
    switch (name.kind) {
    case Name::Unknown:
        m_uncertain = true;
        return name;
    case Name::Unusual:
        if (faulty(word))
            add(code, word.text,
                what() + " holds a character other than letters, digits, _, $ and #: refused unless written in double "
                       "quotes (" + code + ").");
        return name;
    case Name::Plain:
        if (!name.beginswell()) {
            if (faulty(word))
                add(code, word.text,
                    what() + " does not begin with a letter: refused unless written in double quotes (" + code + ").");
            return name;
        }
        if (name.reserved() && faulty(word))
            add(code, word.text,
                what() + " is an Oracle reserved word: refused unless written in double quotes (" + code + ").");
        break;
    case Name::Quoted:
        break;
    }
    const auto bytes = [&] { return std::to_string(name.body.size()); };
    if (name.leastbytes > 128) {
        if (faulty(word))
            add("ORA-00972", word.text,
                what() + " is " + bytes() + " bytes long, over the 128 bytes of every Oracle release (ORA-00972).");
    } else if (name.leastbytes > 30) {
        if (faulty(word))
            add("ORA-00972", word.text,
                what() + " is " + bytes() +
                    " bytes long, over 30 bytes: refused before Oracle 12.2 and where COMPATIBLE is below 12.2 "
                    "(ORA-00972).");
    }
    return name;
}

void Checks::opened(const Token &name)
{
    m_open = true;
    m_table = name;
    m_faulty = m_uncertain = m_haspk = false;
    m_columns.clear();
    m_constraints.clear();
    m_constraintlist.clear();
    m_firstcolumn = static_cast<std::uint32_t>(m_columnpool.size());
    m_firstkey = static_cast<std::uint32_t>(m_keypool.size());
    m_firstkeycolumn = static_cast<std::uint32_t>(m_keycolumns.size());
    if (name.is(Token::End)) {
        m_tablename = Name();
        m_uncertain = true; // CREATE TABLE ( : refused, but the checker does not say so
    } else {
        m_tablename = judgename(name, Role::Table);
    }
}

void Checks::element(const Element &e)
{
    if (!m_open)
        return;
    if (!e.whole)
        m_uncertain = true;
    if (e.column)
        column(e);
    else if (e.constraints.size() != 1)
        m_uncertain = true;
    for (const Constraint &c : e.constraints)
        constraint(e, c);
}

void Checks::column(const Element &e)
{
    const Name name = judgename(e.name, Role::Column);
    // "Oracle SQL Reserved Words", note 2: ROWID in upper case is no column name even quoted.
    const bool rowid = name.kind == Name::Quoted && name.body == "ROWID";
    if (rowid && faulty(e.name))
        add("ORA-00904", e.name.text, "Column name \"ROWID\" is refused even in double quotes (ORA-00904).");
    if (name.wellformed() && !rowid) {
        // Error Messages, ORA-00957: duplicate column name.
        const NameKey key = NameKey::of(name);
        if (m_columns.insert(key, static_cast<std::uint32_t>(m_columnpool.size()))) {
            m_columnpool.push_back({key, e.type});
        } else if (faulty(e.name)) {
            add("ORA-00957", e.name.text, "Column " + str(e.name.text) + " is already defined in this table (ORA-00957).");
        }
    } else {
        m_uncertain = true;
    }

    // "Data Types"; Error Messages, ORA-00910 (specified length too long for
    // its datatype) and ORA-01727 (numeric precision specifier is out of range).
    const std::string_view size = e.size.text;
    switch (judgesize(e)) {
    case SizeVerdict::Accepted:
        break;
    case SizeVerdict::Unknown:
        m_uncertain = true;
        break;
    case SizeVerdict::CharTooLong:
        if (faulty(e.size))
            add("ORA-00910", e.size.text, "CHAR length " + str(size) + " is over the 2000 Oracle allows (ORA-00910).");
        break;
    case SizeVerdict::VarcharStandard:
        if (faulty(e.size))
            add("ORA-00910", e.size.text,
                "VARCHAR2 length " + str(size) + " is over 4000: refused unless MAX_STRING_SIZE is EXTENDED (ORA-00910).");
        break;
    case SizeVerdict::VarcharTooLong:
        if (faulty(e.size))
            add("ORA-00910", e.size.text,
                "VARCHAR2 length " + str(size) + " is over 32767, refused even where MAX_STRING_SIZE is EXTENDED (ORA-00910).");
        break;
    case SizeVerdict::PrecisionOutOfRange:
        if (faulty(e.size))
            add("ORA-01727", e.size.text, "NUMBER precision " + str(size) + " is outside 1 to 38 (ORA-01727).");
        break;
    }

    // Contradicting or repeated constraints on one column are not judged.
    const auto count = [&](Constraint::Kind kind) {
        return std::count_if(e.constraints.begin(), e.constraints.end(),
                             [kind](const Constraint &c) { return c.kind == kind; });
    };
    if ((count(Constraint::NotNull) && count(Constraint::Null)) || count(Constraint::PrimaryKey) + count(Constraint::Unique) > 1 ||
        count(Constraint::ForeignKey) > 1)
        m_uncertain = true;
}

void Checks::constraint(const Element &e, const Constraint &c)
{
    if (!c.name.is(Token::End)) {
        // "Database Object Names and Qualifiers", rule 8 and its namespaces:
        // a schema's constraints share one. Error Messages, ORA-02264: name
        // already used by an existing constraint.
        const Name name = judgename(c.name, Role::Constraint);
        if (name.wellformed()) {
            const NameKey key = NameKey::of(name);
            if (!m_constraints.insert(key, 0)) {
                if (faulty(c.name))
                    add("ORA-02264", c.name.text,
                        "Constraint name " + str(c.name.text) +
                            " is already used by another constraint of this table (ORA-02264).");
            } else if (const Token *owner = m_namespace.find(key)) {
                if (faulty(c.name))
                    add("ORA-02264", c.name.text,
                        "Constraint name " + str(c.name.text) + " is already used by a constraint of table " +
                            str(owner->text) + " above (ORA-02264).");
            } else {
                m_constraintlist.push_back(key);
            }
        } else {
            m_uncertain = true;
        }
    }

    switch (c.kind) {
    case Constraint::PrimaryKey: {
        // Error Messages, ORA-02260: table can have only one primary key.
        const Token &at = !c.name.is(Token::End) ? c.name : e.column ? e.name : e.words[c.columns.first];
        if (m_haspk && faulty(at)) {
            const std::string table = m_tablename.wellformed() ? "Table " + str(m_table.text) : "This table";
            const std::string second = c.name.is(Token::End) ? "the key on " + str(at.text) : str(at.text);
            add("ORA-02260", at.text,
                table + " already has a primary key, and " + second + " cannot be a second one (ORA-02260).");
        }
        m_haspk = true;
        key(e, c);
        break;
    }
    case Constraint::Unique:
        key(e, c);
        break;
    case Constraint::ForeignKey:
        reference(e, c);
        break;
    case Constraint::Check:
        if (!checkreadable(e, c))
            m_uncertain = true;
        break;
    case Constraint::NotNull:
    case Constraint::Null:
        break;
    }
}

void Checks::key(const Element &e, const Constraint &c)
{
    const auto first = static_cast<std::uint32_t>(m_keycolumns.size());
    bool known = true;
    if (e.column) {
        const Name name = readname(e.name.text);
        known = name.wellformed();
        if (known)
            m_keycolumns.push_back(NameKey::of(name));
    } else {
        for (std::uint32_t i = c.columns.first; i < c.columns.last; ++i) {
            const Name name = judgename(e.words[i], Role::KeyColumn);
            known = known && name.wellformed();
            if (name.wellformed())
                m_keycolumns.push_back(NameKey::of(name));
        }
    }
    if (!known) {
        m_uncertain = true;
        m_keycolumns.resize(first);
        return;
    }
    m_keypool.push_back({first, static_cast<std::uint32_t>(m_keycolumns.size())});
}

// Error Messages, ORA-02270: no matching unique or primary key for this
// column-list. Only a table an earlier statement of the box creates is known;
// of any other nothing is said.
void Checks::reference(const Element &e, const Constraint &c)
{
    bool certain = false;
    const auto finish = [&] {
        if (!certain)
            m_uncertain = true;
    };

    const Name table = judgename(c.table, Role::Reference);
    std::uint32_t local = 1;
    if (!e.column) {
        local = c.columns.size();
        for (std::uint32_t i = c.columns.first; i < c.columns.last; ++i)
            judgename(e.words[i], Role::KeyColumn);
    }
    bool named = true;
    for (std::uint32_t i = c.references.first; i < c.references.last; ++i)
        named = judgename(e.words[i], Role::Column).wellformed() && named;

    if (!table.wellformed() || !named || c.references.size() == 0 || c.references.size() != local ||
        local > mostkeycolumns)
        return finish();
    const NameKey tablekey = NameKey::of(table);
    if (m_tablename.wellformed() && NameKey::of(m_tablename) == tablekey)
        return finish(); // its own table: its keys may still come
    const std::uint32_t *index = m_tables.find(tablekey);
    if (!index)
        return finish();
    const Table &target = m_created[*index];

    std::array<const Column *, mostkeycolumns> found{};
    const std::uint32_t count = c.references.size();
    for (std::uint32_t r = 0; r < count; ++r) {
        const NameKey key = NameKey::of(readname(e.words[c.references.first + r].text));
        for (std::uint32_t i = target.columns; i < target.columnsend && !found[r]; ++i) {
            if (m_columnpool[i].key == key)
                found[r] = &m_columnpool[i];
        }
        if (!found[r])
            return finish(); // no such column: Oracle says so otherwise, and the checker does not
    }
    bool matches = false;
    for (std::uint32_t k = target.keys; k < target.keysend && !matches; ++k) {
        const Key &key = m_keypool[k];
        if (key.last - key.first != count)
            continue;
        matches = std::all_of(found.begin(), found.begin() + count, [&](const Column *column) {
            return std::any_of(m_keycolumns.begin() + key.first, m_keycolumns.begin() + key.last,
                               [&](const NameKey &k) { return k == column->key; });
        });
    }
    if (!matches) {
        const Token &at = e.words[c.references.first];
        if (faulty(at)) {
            std::string list;
            for (std::uint32_t i = c.references.first; i < c.references.last; ++i)
                list += (list.empty() ? "" : ", ") + str(e.words[i].text);
            const bool one = count == 1;
            add("ORA-02270", list,
                std::string(one ? "Column " : "Columns ") + list + " of table " + str(target.name.text) + " above " +
                    (one ? "is neither its primary key nor unique" : "are neither its primary key nor a unique key") +
                    ", so no foreign key can reference " + (one ? "it" : "them") + " (ORA-02270).");
        }
        return finish();
    }
    // A column of another type may not reference it; the checker knows the same type only.
    certain = e.column && sametype(e.type, found[0]->type);
    finish();
}

// The check lists Tabwright writes, over their own column and with literal
// values; any other condition the checker cannot judge.
bool Checks::checkreadable(const Element &e, const Constraint &c) const
{
    if (!e.column || !c.listed)
        return false;
    const Name column = readname(e.name.text);
    if (!column.wellformed())
        return false;
    const NameKey key = NameKey::of(column);
    for (std::uint32_t i = c.compared.first; i < c.compared.last; ++i) {
        const Name name = readname(e.words[i].text);
        if (!name.wellformed() || !(NameKey::of(name) == key))
            return false;
    }
    return true;
}

bool Checks::keysknown() const
{
    if (m_keypool.size() - m_firstkey > mostkeys)
        return false;
    for (std::uint32_t k = m_firstkey; k < m_keypool.size(); ++k) {
        const Key &key = m_keypool[k];
        if (key.last - key.first > mostkeycolumns)
            return false;
        for (std::uint32_t i = key.first; i < key.last; ++i) {
            if (!m_columns.find(m_keycolumns[i]))
                return false;
            for (std::uint32_t j = key.first; j < i; ++j)
                if (m_keycolumns[j] == m_keycolumns[i])
                    return false;
        }
        // The same key twice (ORA-02261) is not judged.
        for (std::uint32_t other = m_firstkey; other < k; ++other) {
            const Key &o = m_keypool[other];
            if (o.last - o.first != key.last - key.first)
                continue;
            const bool same = std::all_of(m_keycolumns.begin() + key.first, m_keycolumns.begin() + key.last,
                                          [&](const NameKey &a) {
                                              return std::any_of(m_keycolumns.begin() + o.first,
                                                                 m_keycolumns.begin() + o.last,
                                                                 [&](const NameKey &b) { return a == b; });
                                          });
            if (same)
                return false;
        }
    }
    return true;
}

void Checks::ended(bool closed)
{
    if (!m_open)
        return;
    m_open = false;
    const std::size_t columns = m_columnpool.size() - m_firstcolumn;
    bool created = closed && !m_faulty && !m_uncertain && m_tablename.wellformed() && columns > 0 &&
                   columns <= mostcolumns && keysknown();
    // A second table of the same name is refused (ORA-00955) and creates nothing.
    const NameKey tablekey = NameKey::of(m_tablename);
    if (created && m_tables.find(tablekey))
        created = false;
    if (!created) {
        m_columnpool.resize(m_firstcolumn);
        m_keypool.resize(m_firstkey);
        m_keycolumns.resize(m_firstkeycolumn);
        return;
    }
    const auto index = static_cast<std::uint32_t>(m_created.size());
    m_created.push_back({m_table, m_firstcolumn, static_cast<std::uint32_t>(m_columnpool.size()), m_firstkey,
                         static_cast<std::uint32_t>(m_keypool.size())});
    m_tables.insert(tablekey, index);
    for (const NameKey &key : m_constraintlist)
        m_namespace.insert(key, m_table);
}
