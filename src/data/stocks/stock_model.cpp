/*
 * Copies a stock message into Qt types and writes the model out as JSON under snake_case keys. The
 * strings are converted from the UTF-8 std::string values that protobuf holds.
 */
#include "data/stocks/stock_model.h"

#include "data/dto_json_writer.h"

#include "ws_stocks.pb.h"

StockModel StockModel::fromProto(const morlan::StockMessage &m) {
    StockModel s;
    s.id = QString::fromStdString(m.id());
    s.workspaceId = QString::fromStdString(m.workspaceid());
    s.inn = QString::fromStdString(m.inn());
    s.name = QString::fromStdString(m.name());
    s.path = QString::fromStdString(m.path());
    s.isProvider = m.isprovider();
    s.isBlocked = m.isblocked();
    s.hasChildren = m.haschildren();
    // Both timestamps are passed on without a presence test, so what an unset one turns into is
    // settled in _tsToDate.
    s.createdAt = DtoDates::_tsToDate(m.createdat());
    s.updatedAt = DtoDates::_tsToDate(m.updatedat());
    return s;
}

QVariantMap StockModel::toJson() const {
    return DtoJsonWriter()
        .put("id", id)
        .put("workspace_id", workspaceId)
        .put("inn", inn)
        .put("name", name)
        .put("path", path)
        .put("is_provider", isProvider)
        .put("is_blocked", isBlocked)
        .put("has_children", hasChildren)
        .put("created_at", createdAt)
        .put("updated_at", updatedAt)
        .take();
}
