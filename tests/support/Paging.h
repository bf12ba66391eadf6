#pragma once

#include "BackendReply.h"
#include "RecordedRequest.h"

#include <vector>

// Page-number paging as the backend does it: the query's "page" (from 1) and
// "page_size" pick a slice, answered as {"count", "next", "previous",
// "results"} with absolute next and previous addresses (null at the ends). A
// page past the end, or a "page" that is no positive number, is 404
// {"detail": "Invalid page."}; page 1 of nothing is an empty page.
namespace paging {

BackendReply page(const std::vector<Json> &items, const RecordedRequest &request, int defaultPageSize = 20);

} // namespace paging
