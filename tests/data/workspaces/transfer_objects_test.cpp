// The billing and workspace transfer objects and their entities: a field
// absent on the wire stays absent, one on the wire keeps its value (an
// empty text or 0 included) where the field has presence.

#include "data/billing/billing_mappers.h"
#include "data/billing/list_plans_response_dto.h"
#include "data/workspaces/list_invites_response_dto.h"
#include "data/workspaces/workspace_mappers.h"

#include "billing.pb.h"
#include "workspaces.pb.h"

#include <gtest/gtest.h>

TEST(BillingTransferObjects, PresenceFollowsTheWire) {
    morlan::BillingPlan plan;
    plan.set_id("p1");
    plan.set_price("1 234,567");
    BillingPlanModel model = BillingPlanModel::fromProto(plan);
    EXPECT_FALSE(model.periodDays);
    EXPECT_FALSE(model.maxMembers);
    EXPECT_FALSE(model.toJson().contains(QStringLiteral("period_days")));
    EXPECT_EQ(model.price, QStringLiteral("1 234,567")); // amounts pass as they are
    EXPECT_FALSE(toDomain(model).periodDays);

    plan.set_perioddays(0);
    plan.set_maxmembers(5);
    model = BillingPlanModel::fromProto(plan);
    // An empty optional never equals 0, so this line fails both when the field is lost and when
    // its value is wrong.
    EXPECT_EQ(model.periodDays, 0);
    EXPECT_EQ(model.maxMembers, 5);
    EXPECT_EQ(model.toJson().value(QStringLiteral("period_days")), 0);

    morlan::Subscription subscription;
    EXPECT_FALSE(toDomain(BillingSubscriptionModel::fromProto(subscription)).createdByEmail);
    subscription.set_createdbyemail("");
    // A null QString equals an empty one in Qt, but an absent optional equals neither, so this
    // proves that the empty text set above arrived as a present value.
    EXPECT_EQ(toDomain(BillingSubscriptionModel::fromProto(subscription)).createdByEmail, QString());

    morlan::BalanceTransaction t;
    t.set_id("t1");
    t.set_amount("10.00");
    const BalanceTransactionModel tm = BalanceTransactionModel::fromProto(t);
    EXPECT_FALSE(tm.refundId || tm.refundAmount || tm.refundStatus || tm.refundType || tm.refundEmail);
    const QVariantMap json = tm.toJson();
    // Only the id and the amount were set, yet these five keys are written regardless; the
    // optional refund amount is left out when absent.
    for (const char *key : {"id", "workspace_id", "type", "amount", "balance_after"})
        EXPECT_TRUE(json.contains(QString::fromLatin1(key))) << key;
    EXPECT_FALSE(json.contains(QStringLiteral("refund_amount")));
    t.set_description("");
    EXPECT_EQ(toDomain(BalanceTransactionModel::fromProto(t)).description, QString());

    morlan::CheckYooKassaPaymentResponse check;
    check.set_balanceupdated(true);
    YooKassaCheckPaymentResultModel cm = YooKassaCheckPaymentResultModel::fromProto(check);
    EXPECT_FALSE(cm.balance || cm.transaction);
    EXPECT_FALSE(toDomain(cm).balance); // absent even though the balance was updated
    // Calling mutable_balance creates the nested message, and that alone makes the field present.
    check.mutable_balance()->set_amount("5.00");
    check.mutable_transaction()->set_id("t2");
    cm = YooKassaCheckPaymentResultModel::fromProto(check);
    ASSERT_TRUE(cm.balance && cm.transaction);
    EXPECT_EQ(toDomain(cm).balance->amount, QStringLiteral("5.00"));

    morlan::ListPlansResponse page;
    page.add_plans()->set_id("a");
    page.add_plans()->set_id("b");
    // The total of 12 differs from the two plans on this page on purpose: it must come from the
    // message, not from the size of the list.
    page.set_total(12);
    page.set_totalpages(2);
    const ListPlansResponseDto dto = ListPlansResponseDto::fromProto(page);
    ASSERT_EQ(dto.plans.size(), 2);
    EXPECT_EQ(dto.plans[1].id, QStringLiteral("b"));
    EXPECT_EQ(dto.total, 12);
}

// Covers fields where the empty or zero value is folded into "none", unlike the billing fields
// that keep an empty text or 0. Which rule holds is decided field by field, so a mapper change for
// one of them must not be copied to the others.
TEST(WorkspaceTransferObjects, AbsentAndDefaultFieldsReadAsNone) {
    morlan::WorkspaceDetail detail;
    detail.mutable_workspace()->set_id("w1");
    detail.mutable_workspace()->set_name("North");
    detail.set_calleracl(8);
    WorkspaceDetailModel model = WorkspaceDetailModel::fromProto(detail);
    EXPECT_FALSE(model.plan || model.subscription || model.balance);
    const QVariantMap json = model.toJson();
    for (const char *key : {"plan", "subscription", "balance"})
        EXPECT_FALSE(json.contains(QString::fromLatin1(key))) << key;
    WorkspaceDetail entity = toDomain(model);
    EXPECT_EQ(entity.workspace.name, QStringLiteral("North"));
    EXPECT_EQ(entity.callerAcl, 8);
    EXPECT_FALSE(entity.workspace.createdAt);

    detail.mutable_plan()->set_name("Standard");
    // A balance of "0.00" is still a balance: the entity has one because the nested message is
    // there, whatever the amount.
    detail.mutable_balance()->set_amount("0.00");
    entity = toDomain(WorkspaceDetailModel::fromProto(detail));
    ASSERT_TRUE(entity.plan && entity.balance);
    EXPECT_FALSE(entity.subscription);
    EXPECT_EQ(entity.plan->name, QStringLiteral("Standard"));

    morlan::WorkspaceMember member;
    // The avatar id is on the wire but empty, and the entity must treat that as no avatar, so that
    // hasAvatar is false as well.
    member.set_avatarid("");
    const WorkspaceMember m = toDomain(WorkspaceMemberModel::fromProto(member));
    EXPECT_FALSE(m.avatarId);
    EXPECT_FALSE(m.hasAvatar());

    morlan::WorkspaceInvite invite;
    EXPECT_FALSE(WorkspaceInviteModel::fromProto(invite).maxUses);
    // A maxUses of 0 reads as no value and its key stays out of the JSON, while usedCount 2 in the
    // same message passes unchanged.
    invite.set_maxuses(0);
    invite.set_usedcount(2);
    EXPECT_FALSE(WorkspaceInviteModel::fromProto(invite).maxUses);
    EXPECT_EQ(WorkspaceInviteModel::fromProto(invite).usedCount, 2);
    EXPECT_FALSE(WorkspaceInviteModel::fromProto(invite).toJson().contains(QStringLiteral("max_uses")));

    morlan::WorkspaceActivityEvent event;
    event.set_action("connect");
    // The reason is sent empty and the e-mail is never set; both must read as none in the entity.
    event.set_reason("");
    event.set_username("Ann");
    const WorkspaceAuditEvent e = toDomain(WorkspaceActivityEventModel::fromProto(event));
    EXPECT_EQ(e.action, QStringLiteral("connect"));
    EXPECT_FALSE(e.reason);
    EXPECT_FALSE(e.userEmail);
    EXPECT_EQ(e.userName, QStringLiteral("Ann"));
}
