// app/components/manuscript/revision_diff.cpp
//
// The walk back through the table of prefix LCS lengths L takes, at (i, j): the diagonal when the
// tokens are equal, else the step left (insert) unless L[i][j-1] < L[i-1][j], else up (delete).
// The walk from any cell depends only on the prefixes before it, and its part between two cells
// it passes through is the walk of the sub-table between them. So instead of keeping the table,
// each call sweeps its rectangle once, carrying per cell the column at which the walk from that
// cell reaches the middle row, and recurses on the two rectangles either side of that crossing.
#include "app/components/manuscript/revision_diff.h"
#include "app/components/manuscript/ecma_script_space.h"
#include "common/json_text.h"

#include <QHash>
#include <QStringView>

#include <algorithm>
#include <vector>

namespace brevadine::app {

namespace {

QList<QStringView> tokenViews(const QString &text)
{
    QList<QStringView> tokens;
    qsizetype start = 0;
    for (qsizetype at = 1; at <= text.size(); ++at) {
        if (at == text.size() || isEcmaScriptSpace(text[at].unicode()) != isEcmaScriptSpace(text[at - 1].unicode())) {
            tokens.append(QStringView(text).mid(start, at - start));
            start = at;
        }
    }
    return tokens;
}

// Both sides' tokens as small integers, so the sweeps compare numbers.
class TokenIds
{
public:
    std::vector<int> idsOf(const QList<QStringView> &tokens)
    {
        std::vector<int> ids;
        ids.reserve(size_t(tokens.size()));
        for (const QStringView token : tokens) {
            auto known = m_ids.constFind(token);
            if (known == m_ids.constEnd())
                known = m_ids.insert(token, int(m_ids.size()));
            ids.push_back(*known);
        }
        return ids;
    }

private:
    QHash<QStringView, int> m_ids;
};

class DiffWalk
{
public:
    DiffWalk(const QList<QStringView> &oldTokens, const QList<QStringView> &newTokens)
        : m_oldTokens(oldTokens), m_newTokens(newTokens)
    {
        TokenIds ids;
        m_a = ids.idsOf(oldTokens);
        m_b = ids.idsOf(newTokens);
    }

    QList<DiffOp> run()
    {
        solve(0, int(m_a.size()), 0, int(m_b.size()));
        return std::move(m_steps);
    }

private:
    void solve(int r0, int r1, int c0, int c1)
    {
        if (r0 == r1) {
            for (int j = c0; j < c1; ++j)
                push(OpType::Insert, m_newTokens[j]);
        } else if (c0 == c1) {
            for (int i = r0; i < r1; ++i)
                push(OpType::Delete, m_oldTokens[i]);
        } else if (r1 - r0 == 1) {
            solveOneRow(r0, c0, c1);
        } else {
            const int mid = r0 + (r1 - r0) / 2;
            const int crossing = crossingColumn(r0, r1, c0, c1, mid);
            solve(r0, mid, c0, crossing);
            solve(mid, r1, crossing, c1);
        }
    }

    // The column at which the walk from (r1, c1) first reaches row mid.
    int crossingColumn(int r0, int r1, int c0, int c1, int mid) const
    {
        const size_t width = size_t(c1 - c0);
        std::vector<int> previous(width + 1, 0);
        std::vector<int> current(width + 1, 0);
        for (int i = r0 + 1; i <= mid; ++i) {
            const int token = m_a[size_t(i - 1)];
            for (size_t j = 1; j <= width; ++j)
                current[j] = token == m_b[c0 + j - 1] ? previous[j - 1] + 1 : std::max(previous[j], current[j - 1]);
            previous.swap(current);
        }
        std::vector<int> previousCross(width + 1);
        std::vector<int> currentCross(width + 1, 0);
        for (size_t j = 0; j <= width; ++j)
            previousCross[j] = int(j);   // on row mid the walk is there already
        for (int i = mid + 1; i <= r1; ++i) {
            const int token = m_a[size_t(i - 1)];
            currentCross[0] = previousCross[0];
            for (size_t j = 1; j <= width; ++j) {
                if (token == m_b[c0 + j - 1]) {
                    current[j] = previous[j - 1] + 1;
                    currentCross[j] = previousCross[j - 1];
                } else if (current[j - 1] < previous[j]) {
                    current[j] = previous[j];
                    currentCross[j] = previousCross[j];
                } else {
                    current[j] = current[j - 1];
                    currentCross[j] = currentCross[j - 1];
                }
            }
            previous.swap(current);
            previousCross.swap(currentCross);
        }
        return c0 + previousCross[width];
    }

    // A single old token against a stretch of new ones: walking back, every unequal new token is an
    // insert (row 0 of the table is all zeros), so the old token meets its last equal, if any.
    void solveOneRow(int row, int c0, int c1)
    {
        const int token = m_a[size_t(row)];
        int matched = c1 - 1;
        while (matched >= c0 && m_b[size_t(matched)] != token)
            --matched;
        if (matched < c0)
            push(OpType::Delete, m_oldTokens[row]);
        for (int j = c0; j < c1; ++j)
            push(j == matched ? OpType::Equal : OpType::Insert, j == matched ? m_oldTokens[row] : m_newTokens[j]);
    }

    void push(OpType type, QStringView token) { m_steps.append({type, token.toString()}); }

    const QList<QStringView> &m_oldTokens;
    const QList<QStringView> &m_newTokens;
    std::vector<int> m_a;
    std::vector<int> m_b;
    QList<DiffOp> m_steps;
};

} // namespace

QString extractText(const std::optional<QString> &json)
{
    if (!json || json->isEmpty())
        return {};
    common::Json operations;
    try {
        operations = common::parseJson(json->toUtf8());
    } catch (const common::JsonTextError &) {
        return *json;
    }
    if (!operations.is_array())
        return *json;
    std::string text;
    for (const common::Json &operation : operations) {
        if (!operation.is_object())
            return *json;
        const auto insert = operation.find("insert");
        if (insert != operation.end() && insert->is_string())
            text += insert->get_ref<const std::string &>();
    }
    QString plain = QString::fromStdString(text);
    qsizetype end = plain.size();
    while (end > 0 && isEcmaScriptSpace(plain[end - 1].unicode()))
        --end;
    plain.truncate(end);
    return plain;
}

QStringList tokenize(const QString &text)
{
    QStringList tokens;
    for (const QStringView token : tokenViews(text))
        tokens.append(token.toString());
    return tokens;
}

QList<DiffOp> computeDiff(const QString &oldText, const QString &newText)
{
    const QList<QStringView> oldTokens = tokenViews(oldText);
    const QList<QStringView> newTokens = tokenViews(newText);
    return DiffWalk(oldTokens, newTokens).run();
}

} // namespace brevadine::app
