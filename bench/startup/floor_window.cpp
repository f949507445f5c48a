// The bare window plus what the client's start cannot leave out, started and
// timed like the bare window and the client: one unary call over a TLS gRPC
// channel (the sign-in page asks the service for its legal texts), one read
// of the credential store (a saved session is restored at start) and a
// window that shows text. What the client costs above this window is its
// own; what this window costs above the bare one is the floor.
//
//   morlan_floor_window --endpoint HOST:PORT --ca-file CA.pem
//
// MORLAN_FLOOR_SKIP=grpc,keychain,text leaves the named parts out, to see
// what each of them costs.

#include "first_paint_watcher.h"

#include "legal.grpc.pb.h"

#include <grpcpp/create_channel.h>
#include <grpcpp/security/credentials.h>
#include <qt6keychain/keychain.h>

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

#include <chrono>
#include <cstdio>
#include <future>
#include <memory>

namespace {

QString argument(const QStringList& args, const QString& name)
{
    const qsizetype at = args.indexOf(name);
    return at >= 0 && at + 1 < args.size() ? args.at(at + 1) : QString();
}

// The call in flight: its context, messages and stub live until the reply.
struct LegalCall {
    std::shared_ptr<grpc::Channel> channel;
    std::unique_ptr<morlan::LegalService::Stub> stub;
    grpc::ClientContext context;
    morlan::GetCurrentBundleRequest request;
    morlan::LegalBundleResponse reply;
    std::promise<void> done;
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QStringList args = QApplication::arguments();
    const QStringList skip = qEnvironmentVariable("MORLAN_FLOOR_SKIP").split(QLatin1Char(','));

    auto call = std::make_shared<LegalCall>();
    std::future<void> callDone = call->done.get_future();
    if (!skip.contains(QLatin1String("grpc"))) {
        QFile ca(argument(args, QStringLiteral("--ca-file")));
        if (!ca.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "the CA file cannot be read\n");
            return 2;
        }
        grpc::SslCredentialsOptions ssl;
        ssl.pem_root_certs = ca.readAll().toStdString();
        call->channel = grpc::CreateCustomChannel(argument(args, QStringLiteral("--endpoint")).toStdString(),
                                                  grpc::SslCredentials(ssl), grpc::ChannelArguments());
        call->stub = morlan::LegalService::NewStub(call->channel);
        call->stub->async()->GetCurrentBundle(&call->context, &call->request, &call->reply,
                                              [call](const grpc::Status&) { call->done.set_value(); });
    }
    if (!skip.contains(QLatin1String("keychain"))) {
        auto* job = new QKeychain::ReadPasswordJob(QStringLiteral("morlan-floor-window"));
        job->setAutoDelete(true);
        job->setKey(QStringLiteral("session"));
        job->start();
    }

    QWidget window;
    window.setWindowTitle(QStringLiteral("floor"));
    window.resize(1280, 800);
    if (!skip.contains(QLatin1String("text"))) {
        auto* layout = new QVBoxLayout(&window);
        auto* title = new QLabel(QStringLiteral("Sign in"));
        QFont font = title->font();
        font.setPointSize(20);
        font.setBold(true);
        title->setFont(font);
        layout->addWidget(title);
        auto* text = new QLabel(QStringLiteral("Enter your e-mail address and password to open your workspaces. "
                                               "By signing in you accept the terms of service and the privacy "
                                               "policy."));
        text->setWordWrap(true);
        layout->addWidget(text);
        layout->addStretch();
    }
    FirstPaintWatcher watcher;
    window.installEventFilter(&watcher);
    window.show();
    const int code = QApplication::exec();
    // The call ends before the program does.
    if (call->stub) {
        call->context.TryCancel();
        callDone.wait_for(std::chrono::seconds(5));
    }
    return code;
}
