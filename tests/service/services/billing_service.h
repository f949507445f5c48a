/*
 * Declares the gRPC callback handlers for plans, subscriptions, balances and online payments. Each
 * override returns a ServerUnaryReactor, and gRPC counts the call as complete when that reactor is
 * finished, not when the handler returns. The request and response belong to gRPC and stay valid
 * until then. Handlers can run on several threads at once, so data shared between calls has to be
 * reached under a lock.
 */
#pragma once

#include "hosted_service.h"

#include "billing.grpc.pb.h"

namespace testservice {

// BillingService: plans, subscriptions with periods, balances that transactions
// move, and online payments that can be checked (see billing_state.h).
class BillingService final : public HostedService<morlan::BillingService::CallbackService> {
public:
    explicit BillingService(ServiceHost& host);

    // Name and parameter types have to match the virtual method generated from the proto; with
    // override, a proto change that breaks the match stops the build instead of leaving a handler
    // that gRPC never calls.
    grpc::ServerUnaryReactor* GetPlan(grpc::CallbackServerContext* ctx, const morlan::GetPlanRequest* request,
        morlan::PlanResponse* response) override;
    grpc::ServerUnaryReactor* ListPlans(grpc::CallbackServerContext* ctx, const morlan::ListPlansRequest* request,
        morlan::ListPlansResponse* response) override;
    // The calls that change plans answer with a MessageResponse, or a BatchResponse for the batch
    // forms; PlanResponse is the reply of GetPlan alone.
    grpc::ServerUnaryReactor* CreatePlan(grpc::CallbackServerContext* ctx, const morlan::CreatePlanRequest* request,
        morlan::MessageResponse* response) override;
    grpc::ServerUnaryReactor* UpdatePlan(grpc::CallbackServerContext* ctx, const morlan::UpdatePlanRequest* request,
        morlan::MessageResponse* response) override;
    grpc::ServerUnaryReactor* ActivatePlan(grpc::CallbackServerContext* ctx, const morlan::ActivatePlanRequest* request,
        morlan::MessageResponse* response) override;
    grpc::ServerUnaryReactor* ActivatePlanBatch(grpc::CallbackServerContext* ctx, const morlan::UUIDArrayRequest* request,
        morlan::BatchResponse* response) override;
    // The capital A inside the name comes from the proto, so it can't be respelled here alone.
    grpc::ServerUnaryReactor* DeActivatePlan(grpc::CallbackServerContext* ctx, const morlan::DeActivatePlanRequest* request,
        morlan::MessageResponse* response) override;
    grpc::ServerUnaryReactor* DeActivatePlanBatch(grpc::CallbackServerContext* ctx, const morlan::UUIDArrayRequest* request,
        morlan::BatchResponse* response) override;
    grpc::ServerUnaryReactor* DeletePlan(grpc::CallbackServerContext* ctx, const morlan::DeletePlanRequest* request,
        morlan::MessageResponse* response) override;
    grpc::ServerUnaryReactor* DeletePlanBatch(grpc::CallbackServerContext* ctx, const morlan::UUIDArrayRequest* request,
        morlan::BatchResponse* response) override;
    grpc::ServerUnaryReactor* ListSubscriptions(grpc::CallbackServerContext* ctx, const morlan::ListSubscriptionsRequest* request,
        morlan::ListSubscriptionsResponse* response) override;
    grpc::ServerUnaryReactor* Subscribe(grpc::CallbackServerContext* ctx, const morlan::SubscribeRequest* request,
        morlan::SubscriptionResponse* response) override;
    grpc::ServerUnaryReactor* EnableAutoRenew(grpc::CallbackServerContext* ctx, const morlan::AutoRenewRequest* request,
        morlan::MessageResponse* response) override;
    // Shares its request type with EnableAutoRenew, so the method called is what tells the two
    // directions apart.
    grpc::ServerUnaryReactor* DisableAutoRenew(grpc::CallbackServerContext* ctx, const morlan::AutoRenewRequest* request,
        morlan::MessageResponse* response) override;
    grpc::ServerUnaryReactor* GetBalance(grpc::CallbackServerContext* ctx, const morlan::GetBalanceRequest* request,
        morlan::WorkspaceBalanceResponse* response) override;
    grpc::ServerUnaryReactor* TopUp(grpc::CallbackServerContext* ctx, const morlan::TopUpRequest* request,
        morlan::BalanceTransactionResponse* response) override;
    // Replies with the same type as TopUp. A transaction made by BillingState::move holds its
    // amount without a sign, so a reader takes the direction from the type field.
    grpc::ServerUnaryReactor* TopDown(grpc::CallbackServerContext* ctx, const morlan::TopDownRequest* request,
        morlan::BalanceTransactionResponse* response) override;
    grpc::ServerUnaryReactor* ListTransactions(grpc::CallbackServerContext* ctx, const morlan::ListTransactionsRequest* request,
        morlan::ListTransactionsResponse* response) override;
    grpc::ServerUnaryReactor* CreateYooKassaPayment(grpc::CallbackServerContext* ctx, const morlan::CreateYooKassaPaymentRequest* request,
        morlan::CreateYooKassaPaymentResponse* response) override;
    // PaymentRecord keeps confirmed and credited as separate flags: BillingState::confirmPending
    // sets only the first, so a payment can be finished by the payer and not yet be on the
    // balance.
    grpc::ServerUnaryReactor* CheckYooKassaPayment(grpc::CallbackServerContext* ctx, const morlan::CheckYooKassaPaymentRequest* request,
        morlan::CheckYooKassaPaymentResponse* response) override;
};

} // namespace testservice
