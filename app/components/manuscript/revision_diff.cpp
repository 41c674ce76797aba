// app/components/manuscript/revision_diff.cpp
//
// The walk back through the table of prefix LCS lengths L takes, at (i, j): the diagonal when the
// tokens are equal, else the step left (insert) unless L[i][j-1] < L[i-1][j], else up (delete).
// The walk from any cell depends only on the prefixes before it, and its part between two cells
// it passes through is the walk of the sub-table between them. So instead of keeping the table,
// each call sweeps its rectangle once, carrying per cell the column at which the walk from that
// cell reaches the middle row, and recurses on the two rectangles either side of that crossing.
//
// Faster, while its memory stays within a budget: the table's rows in bits (Allison and Dix), 64
// cells per machine word. Row i is kept as the bits of L[i][j+1] - L[i][j], from which any L[i][j]
// is a count of bits. The rows are computed forward once, keeping every K-th; the walk back then
// recomputes the K rows of the block it is in from the kept row before them. Both ways follow the
// same walk over the same table, so they give the same steps.
#include "app/components/manuscript/revision_diff.h"
#include "app/components/manuscript/ecma_script_space.h"
#include "common/json_text.h"

#include <QHash>
#include <QStringView>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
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
                push(DiffOpType::Insert, m_newTokens[j]);
        } else if (c0 == c1) {
            for (int i = r0; i < r1; ++i)
                push(DiffOpType::Delete, m_oldTokens[i]);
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
            push(DiffOpType::Delete, m_oldTokens[row]);
        for (int j = c0; j < c1; ++j)
            push(j == matched ? DiffOpType::Equal : DiffOpType::Insert, j == matched ? m_oldTokens[row] : m_newTokens[j]);
    }

    void push(DiffOpType type, QStringView token) { m_steps.append({type, token.toString()}); }

    const QList<QStringView> &m_oldTokens;
    const QList<QStringView> &m_newTokens;
    std::vector<int> m_a;
    std::vector<int> m_b;
    QList<DiffOp> m_steps;
};


// The walk over the table's rows in bits. Bit j of a row word set means L[i][j+1] = L[i][j]:
// the row starts all ones (L[0][*] = 0) and each old token advances it by one addition.
class BitTableWalk
{
public:
    // What the kept rows, the block and the match bits take for n old and m new tokens.
    static size_t bytesNeeded(size_t n, size_t m)
    {
        const size_t words = (m + 63) / 64;
        const size_t block = blockRows(n);
        const size_t kept = n / block + 1;
        return (kept * words + (block + 1) * words + 65 * words) * sizeof(std::uint64_t)   // 64 kept token rows at most
            + (block + 1) * words * sizeof(int) + (2 * m + n + 1) * sizeof(int);
    }

    BitTableWalk(const QList<QStringView> &oldTokens, const QList<QStringView> &newTokens, std::vector<int> a,
                 std::vector<int> b)
        : m_oldTokens(oldTokens), m_newTokens(newTokens), m_a(std::move(a)), m_b(std::move(b)),
          m_words((m_b.size() + 63) / 64), m_block(blockRows(m_a.size())), m_match(m_words, 0)
    {
        // Where each token stands in the new text, grouped by token: the match bits of a row.
        int tokenCount = 0;
        for (const int token : m_a)
            tokenCount = std::max(tokenCount, token + 1);
        for (const int token : m_b)
            tokenCount = std::max(tokenCount, token + 1);
        m_firstAt.assign(size_t(tokenCount) + 1, 0);
        for (const int token : m_b)
            ++m_firstAt[size_t(token) + 1];
        for (size_t t = 1; t < m_firstAt.size(); ++t)
            m_firstAt[t] += m_firstAt[t - 1];
        m_positions.resize(m_b.size());
        std::vector<int> fill(m_firstAt.begin(), m_firstAt.end() - 1);
        for (size_t j = 0; j < m_b.size(); ++j)
            m_positions[size_t(fill[size_t(m_b[j])]++)] = int(j);
        // A token met more often than a row has words (the blank between words) keeps its bits:
        // setting and clearing them for every row would cost more than the row. At most 64 do.
        m_denseIndex.assign(size_t(tokenCount), -1);
        for (int token = 0; token < tokenCount; ++token) {
            if (size_t(m_firstAt[size_t(token) + 1] - m_firstAt[size_t(token)]) <= m_words)
                continue;
            m_denseIndex[size_t(token)] = int(m_dense.size() / std::max<size_t>(m_words, 1));
            m_dense.resize(m_dense.size() + m_words, 0);
            std::uint64_t *bits = m_dense.data() + m_dense.size() - m_words;
            for (int at = m_firstAt[size_t(token)]; at < m_firstAt[size_t(token) + 1]; ++at)
                bits[size_t(m_positions[size_t(at)]) >> 6] |= std::uint64_t(1) << (m_positions[size_t(at)] & 63);
        }
    }

    QList<DiffOp> run()
    {
        const size_t n = m_a.size();
        std::vector<std::uint64_t> row(m_words, ~std::uint64_t(0));
        m_kept.push_back(row);
        for (size_t i = 1; i <= n; ++i) {
            advance(row, m_a[i - 1]);
            if (i % m_block == 0)
                m_kept.push_back(row);
        }

        QList<DiffOp> steps;
        steps.reserve(qsizetype(n + m_b.size()));
        size_t i = n;
        size_t j = m_b.size();
        if (i > 0)
            loadBlock((i - 1) / m_block);
        while (i > 0 || j > 0) {
            if (i > 0 && j > 0 && m_a[i - 1] == m_b[j - 1]) {
                steps.append({DiffOpType::Equal, m_oldTokens[qsizetype(--i)].toString()});
                --j;
            } else if (j == 0 || (i > 0 && lcs(i, j - 1) < lcs(i - 1, j))) {
                steps.append({DiffOpType::Delete, m_oldTokens[qsizetype(--i)].toString()});
            } else {
                steps.append({DiffOpType::Insert, m_newTokens[qsizetype(--j)].toString()});
                continue;
            }
            if (i > 0 && i - 1 < m_blockStart)
                loadBlock((i - 1) / m_block);
        }
        std::reverse(steps.begin(), steps.end());
        return steps;
    }

private:
    // About the square root of the row count: the kept rows and one block then take alike.
    static size_t blockRows(size_t n) { return std::max<size_t>(64, size_t(std::ceil(std::sqrt(double(n) + 1)))); }

    // Row i from row i-1: U = V & match, V = (V + U) | (V - U), the addition carried across words.
    void advance(std::vector<std::uint64_t> &row, int token)
    {
        const int dense = m_denseIndex[size_t(token)];
        const auto begin = m_positions.begin() + m_firstAt[size_t(token)];
        const auto end = dense >= 0 ? begin : m_positions.begin() + m_firstAt[size_t(token) + 1];
        for (auto at = begin; at != end; ++at)
            m_match[size_t(*at) >> 6] |= std::uint64_t(1) << (*at & 63);
        const std::uint64_t *match = dense >= 0 ? m_dense.data() + size_t(dense) * m_words : m_match.data();
        std::uint64_t carry = 0;
        for (size_t w = 0; w < m_words; ++w) {
            const std::uint64_t v = row[w];
            const std::uint64_t u = v & match[w];
            const std::uint64_t sum = v + u;
            const std::uint64_t total = sum + carry;
            carry = std::uint64_t(sum < v) | std::uint64_t(total < sum);
            row[w] = total | (v - u);   // u is within v: no borrow
        }
        for (auto at = begin; at != end; ++at)
            m_match[size_t(*at) >> 6] = 0;
    }

    // Rows block·K to block·K + K (or the last) with the count of increases before each word.
    void loadBlock(size_t block)
    {
        m_blockStart = block * m_block;
        const size_t last = std::min(m_blockStart + m_block, m_a.size());
        m_rows.assign((last - m_blockStart + 1) * m_words, 0);
        m_before.assign(m_rows.size(), 0);
        std::vector<std::uint64_t> row = m_kept[block];
        for (size_t i = m_blockStart; i <= last; ++i) {
            if (i > m_blockStart)
                advance(row, m_a[i - 1]);
            const size_t offset = (i - m_blockStart) * m_words;
            int count = 0;
            for (size_t w = 0; w < m_words; ++w) {
                m_rows[offset + w] = row[w];
                m_before[offset + w] = count;
                count += std::popcount(~row[w]);
            }
        }
    }

    // L[i][j], for a row of the loaded block.
    [[nodiscard]] int lcs(size_t i, size_t j) const
    {
        const size_t offset = (i - m_blockStart) * m_words + (j >> 6);
        if ((j >> 6) >= m_words)   // j = m on a word boundary: all the row
            return m_before[offset - 1] + std::popcount(~m_rows[offset - 1]);
        const std::uint64_t below = (std::uint64_t(1) << (j & 63)) - 1;
        return m_before[offset] + std::popcount(~m_rows[offset] & below);
    }

    const QList<QStringView> &m_oldTokens;
    const QList<QStringView> &m_newTokens;
    std::vector<int> m_a;
    std::vector<int> m_b;
    size_t m_words;
    size_t m_block;
    std::vector<std::uint64_t> m_match;
    std::vector<int> m_firstAt;     // by token: where its positions start in m_positions
    std::vector<int> m_positions;
    std::vector<int> m_denseIndex;          // by token: its row of m_dense, or -1
    std::vector<std::uint64_t> m_dense;
    std::vector<std::vector<std::uint64_t>> m_kept;   // rows 0, K, 2K, ...
    size_t m_blockStart = 0;
    std::vector<std::uint64_t> m_rows;
    std::vector<int> m_before;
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
    return detail::computeDiffWithin(oldText, newText, detail::kBitTableBudget);
}

namespace detail {

QList<DiffOp> computeDiffWithin(const QString &oldText, const QString &newText, size_t bitTableBudget)
{
    const QList<QStringView> oldTokens = tokenViews(oldText);
    const QList<QStringView> newTokens = tokenViews(newText);
    TokenIds ids;
    std::vector<int> a = ids.idsOf(oldTokens);
    std::vector<int> b = ids.idsOf(newTokens);
    if (BitTableWalk::bytesNeeded(a.size(), b.size()) <= bitTableBudget)
        return BitTableWalk(oldTokens, newTokens, std::move(a), std::move(b)).run();
    return DiffWalk(oldTokens, newTokens).run();
}

} // namespace detail

} // namespace brevadine::app
