#pragma once

#include "core/state/AsyncNotifier.h"
#include "core/state/ProviderContainer.h"
#include "features/sale/models/SaleModel.h"

#include <QList>
#include <QString>

class SaleService;

// The credit sales of one customer (by id): the first 100 of the customer's
// sales, of which those paid on credit, in the order received. Fetched on
// first read and again on invalidate; dropped at sign-out.
extern const ProviderFamily<AsyncNotifier<QList<SaleModel>>, QString> creditorSalesProvider;

// One request for the customer's first 100 sales, keeping those whose payment
// method reads "CREDIT" in any letter case.
QCoro::Task<QList<SaleModel>> fetchCreditSales(SaleService &service, QString customerId);
