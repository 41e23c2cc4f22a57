#pragma once

// The pools of water particle engines that the water areas of the running level borrow, so that a
// level start makes no engines once enough have been made. Created on first use, deleted at
// shutdown. So far no water area borrows an engine, so the pools hold none. Main thread only.
class WavePoolEngines {
public:
    static WavePoolEngines* getInstance();
    // Frees the pools and every engine in them; nothing happens when none exist.
    static void deleteInstance();
    static bool hasInstance() { return s_instance != nullptr; }

    WavePoolEngines(const WavePoolEngines&) = delete;
    WavePoolEngines& operator=(const WavePoolEngines&) = delete;

private:
    WavePoolEngines() = default;
    ~WavePoolEngines() = default;

    static WavePoolEngines* s_instance;
};
