/*
 * Copies a full journal message field by field into Qt types and writes the same fields out under
 * snake_case JSON keys. Strings that the message may leave out go through MORLAN_PRESENT and stay
 * empty optionals when unset. The two methods mirror each other, so a new field needs a line in
 * both, or it is lost on one side.
 */
#include "data/stocks/stock_journal_full_model.h"

#include "data/dto_json_writer.h"
#include "data/dto_lists.h"

#include "ws_stocks.pb.h"

namespace {

using DtoLists::str;

} // namespace

// A macro because ## has to build the generated method name: MORLAN_PRESENT(m, note) tests
// m.has_note() and then reads m.note(). A note that is set but blank gives an optional holding an
// empty string, while an unset one gives nullopt. The explicit std::optional gives nullopt a type
// to convert to.
#define MORLAN_PRESENT(m, field) ((m).has_##field() ? std::optional<QString>(str((m).field())) : std::nullopt)

// Fields read with str alone are taken without a presence test, so the model cannot tell an unset
// one from one sent with its default value.
StockJournalFullModel StockJournalFullModel::fromProto(const morlan::StockJournalFullMessage &m) {
    StockJournalFullModel j;
    j.id = str(m.id());
    j.workspaceId = str(m.workspaceid());
    j.productId = str(m.productid());
    j.quantity = str(m.quantity());
    j.stockDtId = MORLAN_PRESENT(m, stockdtid);
    j.stockKtId = MORLAN_PRESENT(m, stockktid);
    j.userId = str(m.userid());
    j.isActive = m.isactive();
    j.isInventory = m.isinventory();
    j.note = MORLAN_PRESENT(m, note);
    j.stornoId = MORLAN_PRESENT(m, stornoid);
    j.createdAt = DtoDates::_tsToDate(m.createdat());
    j.productName = str(m.productname());
    j.productFullName = str(m.productfullname());
    j.productModel = str(m.productmodel());
    j.productArticle = str(m.productarticle());
    j.manufacturerInn = str(m.manufacturerinn());
    j.manufacturerShortName = str(m.manufacturershortname());
    j.stockDtName = MORLAN_PRESENT(m, stockdtname);
    j.stockDtPath = MORLAN_PRESENT(m, stockdtpath);
    j.stockDtInn = MORLAN_PRESENT(m, stockdtinn);
    j.stockDtOrgName = MORLAN_PRESENT(m, stockdtorgname);
    j.stockKtName = MORLAN_PRESENT(m, stockktname);
    j.stockKtPath = MORLAN_PRESENT(m, stockktpath);
    j.stockKtInn = MORLAN_PRESENT(m, stockktinn);
    j.stockKtOrgName = MORLAN_PRESENT(m, stockktorgname);
    j.userName = str(m.username());
    j.userEmail = str(m.useremail());
    // Reading an unset submessage yields a default instance, so without this test productUnits
    // would hold blank units instead of staying empty.
    if (m.has_productunits())
        j.productUnits = UnitDataModel::fromProto(m.productunits());
    j.isCancelled = m.iscancelled();
    j.operationId = MORLAN_PRESENT(m, operationid);
    j.documents = DocumentModel::fromProtoList(m.documents());
    return j;
}

QVariantMap StockJournalFullModel::toJson() const {
    // The writer has a name here because the chain must be broken for the conditional
    // product_units key.
    DtoJsonWriter w;
    w.put("id", id)
        .put("workspace_id", workspaceId)
        .put("product_id", productId)
        .put("quantity", quantity)
        .put("stock_dt_id", stockDtId)
        .put("stock_kt_id", stockKtId)
        .put("user_id", userId)
        .put("is_active", isActive)
        .put("is_inventory", isInventory)
        .put("note", note)
        .put("storno_id", stornoId)
        .put("created_at", createdAt)
        .put("product_name", productName)
        .put("product_full_name", productFullName)
        .put("product_model", productModel)
        .put("product_article", productArticle)
        .put("manufacturer_inn", manufacturerInn)
        .put("manufacturer_short_name", manufacturerShortName)
        .put("stock_dt_name", stockDtName)
        .put("stock_dt_path", stockDtPath)
        .put("stock_dt_inn", stockDtInn)
        .put("stock_dt_org_name", stockDtOrgName)
        .put("stock_kt_name", stockKtName)
        .put("stock_kt_path", stockKtPath)
        .put("stock_kt_inn", stockKtInn)
        .put("stock_kt_org_name", stockKtOrgName)
        .put("user_name", userName)
        .put("user_email", userEmail);
    // Without units the key is left out altogether; with them the value is the nested map from the
    // units' own toJson.
    if (productUnits)
        w.put("product_units", productUnits->toJson());
    return w.put("is_cancelled", isCancelled).put("operation_id", operationId).putList("documents", documents).take();
}

#undef MORLAN_PRESENT
