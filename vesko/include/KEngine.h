#pragma once

#include <cstddef>

class KWindow;
class KGraphic;
class KVertexList;

// The engine's process-wide entry points: the diagnostic log, the object factories, the SDL render
// driver choice and the high-resolution file-name rule. Main thread only.
class KEngine {
public:
    // Formats into one 2048-byte buffer (a longer text is cut at 2047 characters) and hands the
    // result to the SDL log as plain text. Pass outside data as an argument ("%s"), never as format.
    static void logMessage(const char* format, ...)
#if defined(__GNUC__)
        __attribute__((format(printf, 1, 2)))
#endif
        ;
    // Where a finished line goes instead of the SDL log while it is set, so that a listener above
    // the engine can take over the lines logged on behalf of someone it answers for (the game caps
    // the lines a level script's call causes). The line lasts as long as the sink's call; a line
    // logged while the sink runs goes to the SDL log. Null, the default, sends every line there.
    using LogSink = void (*)(const char* line);
    static void setLogSink(LogSink sink);
    static LogSink getLogSink();
    // One finished line to the SDL log, past any sink: for the sink's own writing.
    static void writeLogLine(const char* line);

    // The engine keeps no log file: logs its stub line only.
    static void enableLog(const char* logPath, const char* appName, const char* version, bool flag);

    // Kind 0 (SDL): a new window object, owned by the caller, with no SDL window yet; it also
    // switches the picture and vertex-list factories on. Any other kind: null, nothing changed.
    static KWindow* createKWindow(int rendererKind, unsigned char creationFlag);

    // 0 asks SDL for OpenGL, 1 for Direct3D (only where it exists); any other value leaves SDL its
    // default. Must run before the game window is created.
    static void setRenderDriver(int kind);

    // Null until createKWindow has run; the caller owns the object.
    static KGraphic* createKGraphic();
    static KVertexList* createKVertexList();

    // Writes the folder part of path (up to its last '/' or '\\'), "ipad3res_", then the file
    // name. False, with an empty output, when the result and its terminator do not fit outputSize.
    static bool makeHiResFileName(char* output, size_t outputSize, const char* path);

    // -1 until createKWindow(0, ...) has run, then 0.
    static int getRendererKind();
    // Back to -1, as at program start; for tests that check the factories' gate.
    static void resetRendererKind();
};
