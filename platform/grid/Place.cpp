/*
 * Finds old rows again among new ones. Each key gets its occurrence number, so repeated keys stay
 * distinct. The new tagged keys are hashed to their indices, and Find looks an old index up there,
 * trying later old rows and then earlier ones before it keeps the index.
 */
#include "grid/Place.h"

#include <algorithm>

namespace grid {

namespace {
// Each key with the number of rows before it that have the same key.
QStringList occurrences(const QStringList& keys) {
    QHash<QString, int> seen;
    QStringList out;
    out.reserve(keys.size());
    for (const QString& k : keys)
        out << k + QChar(0) + QString::number(seen[k]++);
    return out;
}
} // namespace

Relocation::Relocation(const QStringList& before, const QStringList& after)
    : before_(occurrences(before)), count_(int(after.size())) {
    const QStringList now = occurrences(after);
    now_.reserve(now.size());
    for (int i = 0; i < now.size(); ++i)
        now_.insert(now[i], i);
}

int Relocation::Find(int i, bool* exact) const {
    if (exact) *exact = false;
    if (i < 0 || count_ == 0) return -1;
    const int old = int(before_.size());
    if (i < old) {
        for (int j = i; j < old; ++j)
            if (const auto it = now_.constFind(before_[j]); it != now_.constEnd()) {
                if (exact) *exact = j == i;
                return *it;
            }
        // No later old row survives: the place goes just after the nearest earlier survivor,
        // capped at the last new row.
        for (int j = i - 1; j >= 0; --j)
            if (const auto it = now_.constFind(before_[j]); it != now_.constEnd())
                return std::min(*it + 1, count_ - 1);
    }
    return std::min(i, count_ - 1);
}

} // namespace grid
