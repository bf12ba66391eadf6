#pragma once

#include <QString>

namespace bench {

// Writes the n-th five-line cash sale of the benches the way a till without a
// connection does: the sale, its lines and its queue row in one transaction
// (OfflineSaleWriter), into the open store.
void writeOfflineSale(int n, const QString &shopId);

} // namespace bench
