#pragma once

#include "app/my_controller.h"

// The controller of the error page.
class Error404Controller : public MyController {
    Q_OBJECT
public:
    static inline const QString tag = QStringLiteral("error_404_controller");

    using MyController::MyController;

    // Replaces the error page by "/"; the routes below it stay.
    void goToDashboardScreen();
};
