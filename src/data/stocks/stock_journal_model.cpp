/*
 * Copies a journal message into Qt types and writes the model out as JSON. It differs from the
 * full variant in that the product's name, model and article are optional, and no stock or user
 * names are present. A field added to the struct must be added to both methods.
 */
#include "data/stocks/stock_journal_model.h"

#include "data/dto_json_writer.h"
#include "data/dto_lists.h"

#include "ws_stocks.pb.h"

namespace {

using DtoLists::str;

} // namespace

// Pastes the field name after has_, so MORLAN_PRESENT(m, stornoid) calls m.has_stornoid() and
// reads m.stornoid() only if that is true. It is undefined at the end because the full model's
// source defines the same name.
#define MORLAN_PRESENT(m, field) ((m).has_##field() ? std::optional<QString>(str((m).field())) : std::nullopt)

StockJournalModel StockJournalModel::fromProto(const morlan::StockJournalMessage &m) {
    StockJournalModel j;
    j.id = str(m.id());
    j.workspaceId = str(m.workspaceid());
    j.productId = str(m.productid());
    j.quantity = str(m.quantity());
    j.stockDtId = MORLAN_PRESENT(m, stockdtid);
    j.stockKtId = MORLAN_PRESENT(m, stockktid);
    j.userId = str(m.userid());
    j.isActive = m.isactive();
    j.isInventory = m.isinventory();
    j.isCancelled = m.iscancelled();
    j.note = MORLAN_PRESENT(m, note);
    j.stornoId = MORLAN_PRESENT(m, stornoid);
    j.createdAt = DtoDates::_tsToDate(m.createdat());
    j.operationId = MORLAN_PRESENT(m, operationid);
    j.productName = MORLAN_PRESENT(m, productname);
    j.productModel = MORLAN_PRESENT(m, productmodel);
    j.productArticle = MORLAN_PRESENT(m, productarticle);
    j.documents = DocumentModel::fromProtoList(m.documents());
    return j;
}

// No key depends on a condition here, so a single chain on a temporary writer is enough, and
// take() ends it by handing over the map.
QVariantMap StockJournalModel::toJson() const {
    return DtoJsonWriter()
        .put("id", id)
        .put("workspace_id", workspaceId)
        .put("product_id", productId)
        .put("quantity", quantity)
        .put("stock_dt_id", stockDtId)
        .put("stock_kt_id", stockKtId)
        .put("user_id", userId)
        .put("is_active", isActive)
        .put("is_inventory", isInventory)
        .put("is_cancelled", isCancelled)
        .put("note", note)
        .put("storno_id", stornoId)
        .put("created_at", createdAt)
        .put("operation_id", operationId)
        .put("product_name", productName)
        .put("product_model", productModel)
        .put("product_article", productArticle)
        .putList("documents", documents)
        .take();
}

#undef MORLAN_PRESENT
