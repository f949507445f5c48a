#pragma once

#include "shell/shell_startup.h"

#include "support/coro.h"

// The program's own start-up as its main makes it, with no arguments; the
// arguments live as long as the start-up that keeps them.
class ShellRun {
public:
    // Runs the start-up and waits for the steps that fill in after the
    // window is shown.
    bool run()
    {
        const bool shown = morlan::test::runSync(startup.run({"morlan_client"}));
        morlan::test::runSync(startup.settled());
        return shown;
    }

private:
    int m_argc = 1;
    char m_arg0[14] = "morlan_client";
    char* m_argv[2] = {m_arg0, nullptr};

public:
    ShellStartup startup{m_argc, m_argv};
};
