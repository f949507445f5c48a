// Documents through DocumentsUseCases over "authorizedClient", against the
// local test service.

#include "../log_capture.h"
#include "../workspace_fixture.h"

#include "core/errors/api_exception.h"
#include "domain/state_exception.h"

#include <QCryptographicHash>

using morlan::test::failureOf;
using morlan::test::runSync;

namespace {

// Takes a document through upload, links to entities, listing, renaming, download and deletion,
// and checks the size limit and what reaches the log. SetUp runs the base set-up before
// connectWorkspace, and the tests work through the members they inherit. runSync yields a call's
// result and failureOf the exception it ends with, so each step is over before the next one looks
// at its effect.
class DocumentsTest : public WorkspaceFixture {
protected:
    void SetUp() override {
        WorkspaceFixture::SetUp();
        connectWorkspace();
    }
};

} // namespace

TEST_F(DocumentsTest, ADocumentLinkedToTwoEntries) {
    const QByteArray bytes("%PDF-1.4 waybill");
    const Document uploaded = runSync(documents->upload(bytes, QStringLiteral("op-a"), QStringLiteral("stock_operation"),
                                                        QStringLiteral("waybill.pdf"), QStringLiteral("signed")));
    EXPECT_EQ(uploaded.size, bytes.size());
    // The upload names no content type, so it has to be worked out; here both the file name and
    // the leading bytes point to PDF.
    EXPECT_EQ(uploaded.contentType, QStringLiteral("application/pdf"));
    EXPECT_EQ(uploaded.sha256, QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex()));
    EXPECT_EQ(uploaded.note, QStringLiteral("signed"));
    ASSERT_EQ(uploaded.links.size(), 1);

    // Linked to a second entry through a stock operation that names it.
    addProducts({{"p1", "Bolt", "B-1"}});
    const QString stock = createTopStock(QStringLiteral("Main"));
    runSync(stocks->createJournalEntry(QStringLiteral("p1"), QStringLiteral("3"), stock, me(), std::nullopt,
                                       QStringList{uploaded.id}));
    const Document linked = runSync(documents->getDocument(uploaded.id));
    ASSERT_EQ(linked.links.size(), 2);
    EXPECT_EQ(linked.links[0].entityId, QStringLiteral("op-a"));
    const QString secondOperation = linked.links[1].entityId;
    EXPECT_EQ(runSync(stocks->listJournal(QStringLiteral("p1"), std::nullopt, std::nullopt)).items[0].documents[0].id,
              uploaded.id);

    // Listed by either entity, without links.
    const QList<Document> byFirst =
        runSync(documents->listByEntity(QStringLiteral("op-a"), QStringLiteral("stock_operation")));
    const QList<Document> bySecond = runSync(documents->listByEntity(secondOperation, QStringLiteral("stock_operation")));
    ASSERT_EQ(byFirst.size(), 1);
    ASSERT_EQ(bySecond.size(), 1);
    // The list leaves links out although the document has two at this point; getDocument returns
    // them.
    EXPECT_TRUE(byFirst[0].links.isEmpty());

    runSync(documents->unlink(QStringLiteral("op-a"), QStringLiteral("stock_operation"), uploaded.id));
    EXPECT_TRUE(runSync(documents->listByEntity(QStringLiteral("op-a"), QStringLiteral("stock_operation"))).isEmpty());
    // Only the op-a link goes: one of the two is left, and the document itself stays.
    EXPECT_EQ(runSync(documents->getDocument(uploaded.id)).links.size(), 1);

    const Document renamed = runSync(documents->updateFilename(QStringLiteral("waybill-7.pdf"), uploaded.id));
    EXPECT_EQ(renamed.filename, QStringLiteral("waybill-7.pdf"));
    EXPECT_EQ(runSync(documents->download(uploaded.id)).bytes, bytes);
    // The link from the stock operation still exists here and does not hold the deletion back.
    EXPECT_FALSE(runSync(documents->deleteDocument(uploaded.id)).isEmpty());
    EXPECT_EQ(failureOf<ApiException>(documents->getDocument(uploaded.id)).httpStatus, 404);
}

TEST_F(DocumentsTest, UploadOverTheLimitIsRefusedBeforeTheRequest) {
    // One byte over the limit, the smallest size that must be refused.
    const QByteArray tooLarge(DocumentsRepository::kMaxUploadBytes + 1, 'x');
    const ApiException e = failureOf<ApiException>(
        documents->upload(tooLarge, std::nullopt, std::nullopt, QStringLiteral("big.bin"), std::nullopt));
    EXPECT_EQ(e.httpStatus, 413);
    EXPECT_EQ(e.clientKey, QStringLiteral("common.payload_too_large"));
    // No request was recorded, so the 413 was raised on the client's side.
    EXPECT_EQ(service.recorder().count("/morlan.DocumentsService/Upload"), 0u);

    // Also when nobody is signed in: the size is checked before the token.
    runSync(tokens->clear());
    wsTokens->clear();
    EXPECT_EQ(failureOf<ApiException>(
                  documents->upload(tooLarge, std::nullopt, std::nullopt, QStringLiteral("big.bin"), std::nullopt))
                  .httpStatus,
              413);
    // An empty file passes the size check and gets as far as the missing sign-in, which shows that
    // the 413 above came first.
    try {
        runSync(documents->upload(QByteArray(), std::nullopt, std::nullopt, QStringLiteral("empty.txt"), std::nullopt));
        ADD_FAILURE() << "expected StateException";
    } catch (const StateException &e) {
        EXPECT_EQ(e.message, QStringLiteral("Необходима авторизация"));
    }
}

TEST_F(DocumentsTest, FileContentsReachTheLogOnlyAsTheirSize) {
    LogCapture log;
    const QByteArray secret("contents-that-must-not-be-logged");
    const Document d = runSync(
        documents->upload(secret, std::nullopt, std::nullopt, QStringLiteral("note.txt"), std::nullopt));
    EXPECT_EQ(runSync(documents->download(d.id)).bytes, secret);
    EXPECT_FALSE(log.all().contains(QStringLiteral("contents-that")));
    // Contents logged in base64 would slip past the plain-text check above.
    EXPECT_FALSE(log.all().contains(QString::fromLatin1(secret.toBase64())));
    // The contents are 32 bytes long, and that size must show up at least twice: once for the
    // upload, once for the download.
    EXPECT_GE(log.all().count(QStringLiteral("<bytes: %1>").arg(secret.size())), 2);
}
