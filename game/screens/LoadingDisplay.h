#pragma once

// The loading text that dialogs draw over themselves in the frame before a long job. A singleton
// without data: created on first use, deleted at shutdown. Main thread only.
class LoadingDisplay {
public:
    static LoadingDisplay* getInstance();
    // Frees the display; nothing happens when none exists.
    static void deleteInstance();
    static bool hasInstance() { return s_instance != nullptr; }

    // The "ingameloading" text in the top-left corner, yellow over a dark shadow.
    void draw();

    LoadingDisplay(const LoadingDisplay&) = delete;
    LoadingDisplay& operator=(const LoadingDisplay&) = delete;

private:
    LoadingDisplay() = default;
    ~LoadingDisplay() = default;

    static LoadingDisplay* s_instance;
};
