// SPDX-License-Identifier: MIT
#include "statement.h"

// The tokens are read only under the flags that say they were set.
void Element::clear()
{
    column = false;
    sized = sizeread = whole = false;
    // The reader uses one Element for all items, so both lists must be emptied or an item would
    // show the constraints of the one before.
    constraints.clear();
    words.clear();
}

namespace {

// 10, -5, 2.5: a number as a check list's value.
bool isnumeral(std::string_view text)
{
    // Only one sign is dropped: --5 fails at its second minus.
    if (!text.empty() && (text.front() == '-' || text.front() == '+'))
        text.remove_prefix(1);
    bool digit = false;
    bool point = false;
    for (char c : text) {
        if (c >= '0' && c <= '9')
            digit = true;
        else if (c == '.' && !point)
            point = true;
        else
            return false;
    }
    // A lone sign or point has no digit and fails; 5. and .5 both pass.
    return digit;
}

bool istype(const Token &t) { return t.is("CHAR") || t.is("VARCHAR2") || t.is("NUMBER") || t.is("DATE"); }

// How reading an item stopped.
enum class Stop { Comma, Close, Semicolon, End, Restart };

// Walks the stream once, looking at most one token past the next. run() finds a CREATE TABLE,
// statement() reads its list and element() one item of it. Text that does not fit an expected
// shape is passed over by skip() or balanced(), both of which ask advance() before each token so
// that they cannot run into the next statement.
class Reader {
public:
    Reader(Source &source, Listener &listener) : m_source(source), m_listener(listener) {}

    void run()
    {
        for (;;) {
            if (atcreatetable()) {
                m_source.next();
                m_source.next();
                statement();
            } else if (m_source.next().is(Token::End)) {
                return;
            }
        }
    }

private:
    // Unknown means the text has another shape but the statement goes on, so the caller must
    // skip() to the item's end. Stopped means the statement broke off and m_stop holds the reason,
    // so the caller returns that.
    enum class Group { Read, Unknown, Stopped };

    bool atcreatetable() { return m_source.peek().is("CREATE") && m_source.peek(1).is("TABLE"); }

    // Expects CREATE TABLE to have been taken already. Once opened() is called, each way out calls
    // ended() exactly once.
    void statement()
    {
        Token name;
        // Without a name, as in CREATE TABLE (, `name` keeps its default kind, End.
        if (m_source.peek().is(Token::Word) && m_source.peek(1).is(Token::Open))
            name = m_source.next();
        else if (!m_source.peek().is(Token::Open))
            return; // not a statement of this shape: run() passes over it
        m_source.next();
        m_listener.opened(name);

        bool closed = true;
        for (;;) {
            // The two words are left unread, so run() finds them and opens the next statement.
            if (atcreatetable()) {
                m_listener.ended(false);
                return;
            }
            const Stop stop = element(m_element);
            // An item with nothing usable in it is not reported, but it still counts against
            // `closed` below.
            if (m_element.column || !m_element.constraints.empty())
                m_listener.element(m_element);
            closed = closed && m_element.whole;
            if (stop == Stop::Comma)
                continue;
            // The semicolon or CREATE that broke the list off has only been peeked at; run() meets
            // it next.
            if (stop != Stop::Close) {
                m_listener.ended(false);
                return;
            }
            break;
        }
        if (m_source.peek().is(Token::Semicolon)) {
            m_source.next();
            m_listener.ended(closed);
        } else {
            m_listener.ended(false);
        }
    }

    Stop element(Element &e)
    {
        e.clear();
        // This refers to a slot of the look-ahead ring. Peeking one further fills another slot, so
        // it stays valid through the tests below.
        const Token &first = m_source.peek();
        if (first.is("CONSTRAINT")) {
            m_source.next();
            if (!m_source.peek().is(Token::Word))
                return skip();
            return tableconstraint(e, m_source.next());
        }
        // PRIMARY and FOREIGN need KEY after them, so PRIMARY CHAR(3) still reads as a column;
        // UNIQUE and CHECK are taken as constraints by themselves.
        if (((first.is("PRIMARY") || first.is("FOREIGN")) && m_source.peek(1).is("KEY")) || first.is("UNIQUE") ||
            first.is("CHECK"))
            return tableconstraint(e, Token());
        if (!first.is(Token::Word) || !istype(m_source.peek(1)))
            return skip();

        e.name = m_source.next();
        e.type = m_source.next();
        e.column = true;
        // A parenthesis after DATE is not taken as a size; the loop below finds no constraint in
        // it and skips the item.
        if (!e.type.is("DATE") && m_source.peek().is(Token::Open)) {
            e.sized = true;
            // size() fails only when the statement breaks off inside the parentheses. Contents of
            // an unknown shape still return true, and the constraints after them are read.
            if (!size(e))
                return m_stop;
        }

        // Each turn either ends the item or takes one constraint. On a skip(), constraints already
        // pushed stay in the element while `whole` stays false.
        for (;;) {
            if (const Stop end = itemend(e); end == Stop::Comma || end == Stop::Close)
                return end;
            Constraint c;
            if (m_source.peek().is("CONSTRAINT")) {
                m_source.next();
                if (!m_source.peek().is(Token::Word))
                    return skip();
                c.name = m_source.next();
            }
            const Token &t = m_source.peek();
            if (t.is("NOT") && m_source.peek(1).is("NULL")) {
                c.kind = Constraint::NotNull;
                m_source.next();
            } else if (t.is("NULL")) {
                c.kind = Constraint::Null;
            } else if (t.is("PRIMARY") && m_source.peek(1).is("KEY")) {
                c.kind = Constraint::PrimaryKey;
                m_source.next();
            } else if (t.is("UNIQUE")) {
                c.kind = Constraint::Unique;
            } else if (t.is("REFERENCES")) {
                c.kind = Constraint::ForeignKey;
            } else if (t.is("CHECK")) {
                c.kind = Constraint::Check;
            } else {
                return skip();
            }
            // Takes the constraint's last keyword: NULL of NOT NULL and KEY of PRIMARY KEY, whose
            // first words were taken above, or the single word of the others.
            m_source.next();
            if (c.kind == Constraint::ForeignKey) {
                if (const Group g = references(e, c); g != Group::Read)
                    return g == Group::Stopped ? m_stop : skip();
            } else if (c.kind == Constraint::Check) {
                if (const Group g = condition(e, c); g != Group::Read)
                    return g == Group::Stopped ? m_stop : skip();
            }
            e.constraints.push_back(c);
        }
    }

    // PRIMARY KEY (a, b), UNIQUE (a), FOREIGN KEY (a) REFERENCES t(a), CHECK (...)
    Stop tableconstraint(Element &e, const Token &name)
    {
        Constraint c;
        c.name = name;
        // Stays Unknown when a name is followed by none of these keywords, so the item is skipped.
        Group g = Group::Unknown;
        const Token &t = m_source.peek();
        if (t.is("PRIMARY") && m_source.peek(1).is("KEY")) {
            c.kind = Constraint::PrimaryKey;
            m_source.next();
            m_source.next();
            g = wordlist(e, c.columns);
        } else if (t.is("UNIQUE")) {
            c.kind = Constraint::Unique;
            m_source.next();
            g = wordlist(e, c.columns);
        } else if (t.is("FOREIGN") && m_source.peek(1).is("KEY")) {
            c.kind = Constraint::ForeignKey;
            m_source.next();
            m_source.next();
            g = wordlist(e, c.columns);
            if (g == Group::Read) {
                if (m_source.peek().is("REFERENCES")) {
                    m_source.next();
                    g = references(e, c);
                } else {
                    g = Group::Unknown;
                }
            }
        } else if (t.is("CHECK")) {
            c.kind = Constraint::Check;
            m_source.next();
            g = condition(e, c);
        }
        if (g == Group::Stopped)
            return m_stop;
        if (g == Group::Unknown)
            return skip();
        e.constraints.push_back(c);
        const Stop end = itemend(e);
        // Anything after the constraint, such as ENABLE, is skipped. The constraint is kept, but
        // the element does not count as whole.
        return end == Stop::Comma || end == Stop::Close ? end : skip();
    }

    // A comma or the list's closing parenthesis ends the item read whole.
    Stop itemend(Element &e)
    {
        const Token &t = m_source.peek();
        // End here only says that no separator comes next, not that the text is over; nothing is
        // taken.
        if (!t.is(Token::Comma) && !t.is(Token::Close))
            return Stop::End;
        const Stop stop = t.is(Token::Comma) ? Stop::Comma : Stop::Close;
        m_source.next();
        // The one place that sets this: skip() also stops at a comma or parenthesis, but leaves it
        // false.
        e.whole = true;
        return stop;
    }

    // (10), (10 CHAR), (7,2); any other contents are passed over.
    bool size(Element &e)
    {
        // Takes the opening parenthesis, which the caller has already seen.
        m_source.next();
        e.unit = e.scale = Token();
        if (m_source.peek().is(Token::Word)) {
            e.size = m_source.next();
            if (m_source.peek().is(Token::Word))
                e.unit = m_source.next();
            else if (m_source.peek().is(Token::Comma) && m_source.peek(1).is(Token::Word)) {
                m_source.next();
                e.scale = m_source.next();
            }
            if (m_source.peek().is(Token::Close)) {
                m_source.next();
                e.sizeread = true;
                return true;
            }
        }
        // Drops what was half read. In (10 + 2), 10 became the size and + the unit before the 2
        // failed to fit; balanced(1) then goes on to the closing parenthesis.
        e.size = e.unit = e.scale = Token();
        return balanced(1);
    }

    // table, or table(columns)
    Group references(Element &e, Constraint &c)
    {
        if (!m_source.peek().is(Token::Word))
            return Group::Unknown;
        c.table = m_source.next();
        if (!m_source.peek().is(Token::Open))
            return Group::Read;
        return wordlist(e, c.references);
    }

    // (a, b, c)
    Group wordlist(Element &e, Words &words)
    {
        if (!m_source.peek().is(Token::Open))
            return Group::Unknown;
        m_source.next();
        // Ranges are indexes, so they hold when the vector grows. For FOREIGN KEY (A, B)
        // REFERENCES T(C), the columns are 0 to 2 and the references 2 to 3, each end exclusive.
        const auto first = static_cast<std::uint32_t>(e.words.size());
        for (;;) {
            if (!m_source.peek().is(Token::Word))
                break;
            e.words.push_back(m_source.next());
            if (m_source.peek().is(Token::Comma)) {
                m_source.next();
                continue;
            }
            if (!m_source.peek().is(Token::Close))
                break;
            m_source.next();
            words = e.list(first);
            return Group::Read;
        }
        // Only words and commas were taken since the opening parenthesis, so exactly one is open.
        return balanced(1) ? Group::Unknown : Group::Stopped;
    }

    // (...) with its parentheses balanced; it is a list of the program's own
    // shape, ( X = value ) [or ( X = value )]..., or nothing known.
    Group condition(Element &e, Constraint &c)
    {
        if (!m_source.peek().is(Token::Open))
            return Group::Unknown;
        m_source.next();
        enum Step { Or, Open, Name, Equals, Value, Close };
        // The outer parenthesis is already taken, so the first token expected is the one that
        // opens an alternative.
        Step step = Open;
        int alternatives = 0;
        bool listed = true;
        const auto first = static_cast<std::uint32_t>(e.words.size());
        for (int depth = 1;;) {
            if (!advance())
                return Group::Stopped;
            const Token &t = m_source.peek();
            // Depth is counted whether or not the shape still fits, so a condition of another kind
            // is also read to its own end. The outermost closing parenthesis leaves the loop
            // before the switch sees it.
            if (t.is(Token::Open))
                ++depth;
            else if (t.is(Token::Close) && --depth == 0)
                break;
            switch (step) {
            case Or: listed = listed && t.is("OR"); step = Open; break;
            case Open: listed = listed && t.is(Token::Open); step = Name; break;
            case Name:
                listed = listed && t.is(Token::Word);
                // Names stop being collected at the first misfit, so `compared` may hold a few
                // even when `listed` is false.
                if (listed)
                    e.words.push_back(t);
                step = Equals;
                break;
            // The sign must be a token of its own: X=1 without blanks scans as a single word and
            // is not listed.
            case Equals: listed = listed && t.is(Token::Word) && t.text == "="; step = Value; break;
            case Value: listed = listed && (t.is(Token::String) || (t.is(Token::Word) && isnumeral(t.text))); step = Close; break;
            case Close:
                listed = listed && t.is(Token::Close);
                ++alternatives;
                step = Or;
                break;
            }
            m_source.next();
        }
        m_source.next();
        // After ((X = 1) or (X = 2)) the step is back at Or with two alternatives. A trailing or
        // leaves it at Open, so that is not listed.
        c.listed = listed && step == Or && alternatives > 0;
        c.compared = e.list(first);
        return Group::Read;
    }

    // Passes over tokens to the parenthesis that closes `depth` open ones.
    bool balanced(int depth)
    {
        while (depth > 0) {
            if (!advance())
                return false;
            const Token t = m_source.next();
            if (t.is(Token::Open))
                ++depth;
            else if (t.is(Token::Close))
                --depth;
        }
        return true;
    }

    // Passes over the rest of an item the reader cannot follow.
    Stop skip()
    {
        // Must start outside any parenthesis opened within the item, since a closing one at depth
        // 0 is taken as the list's own. The comma in DECIMAL(7,2) is at depth 1 and does not end
        // the item.
        for (int depth = 0;;) {
            if (!advance())
                return m_stop;
            const Token t = m_source.next();
            if (t.is(Token::Open)) {
                ++depth;
            } else if (t.is(Token::Close)) {
                if (depth == 0)
                    return Stop::Close;
                --depth;
            } else if (t.is(Token::Comma) && depth == 0) {
                return Stop::Comma;
            }
        }
    }

    // Whether the next token belongs to this statement; if not, m_stop says why.
    bool advance()
    {
        // Takes nothing, so the token that stops the reading is still there for statement() and
        // run(). Open parentheses make no difference: a semicolon ends the statement even inside
        // them.
        const Token &t = m_source.peek();
        if (t.is(Token::End))
            m_stop = Stop::End;
        else if (t.is(Token::Semicolon))
            m_stop = Stop::Semicolon;
        else if (atcreatetable())
            m_stop = Stop::Restart;
        else
            return true;
        return false;
    }

    Source &m_source;
    Listener &m_listener;
    // Cleared and refilled for each item, so a listener that needs an element after its call must
    // copy it.
    Element m_element;
    // Holds a reason only after advance() has returned false.
    Stop m_stop = Stop::End;
};

} // namespace

void readstatements(Source &source, Listener &listener)
{
    Reader(source, listener).run();
}
