#include "KEngine.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include <SDL.h>

#include "KGraphicSDL.h"
#include "KVertexListSDL.h"
#include "KWindowSDL.h"

namespace {

// -1 until the game window object exists: no picture can be made before it.
int g_rendererKind = -1;

char g_logBuffer[2048];

KEngine::LogSink g_logSink = nullptr;
bool g_inLogSink = false;

} // namespace

void KEngine::logMessage(const char* format, ...)
{
    if (!format)
        return;
    va_list args;
    va_start(args, format);
    // vsnprintf cuts at sizeof - 1 characters and always terminates.
    vsnprintf(g_logBuffer, sizeof(g_logBuffer), format, args);
    va_end(args);
    if (g_logSink && !g_inLogSink) {
        // A copy of its own, which a line the sink logs meanwhile cannot overwrite.
        char line[sizeof(g_logBuffer)];
        memcpy(line, g_logBuffer, sizeof(line));
        g_inLogSink = true;
        g_logSink(line);
        g_inLogSink = false;
        return;
    }
    writeLogLine(g_logBuffer);
}

void KEngine::setLogSink(LogSink sink)
{
    g_logSink = sink;
}

KEngine::LogSink KEngine::getLogSink()
{
    return g_logSink;
}

void KEngine::writeLogLine(const char* line)
{
    // The finished text is data now: a '%' in it must never be read as a format again.
    SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION, "%s", line ? line : "");
}

void KEngine::enableLog(const char*, const char*, const char*, bool)
{
    logMessage("!!!KEngine::enableLog stub.");
}

KWindow* KEngine::createKWindow(int rendererKind, unsigned char creationFlag)
{
    if (rendererKind != 0)
        return nullptr;
    g_rendererKind = 0;
    return new KWindowSDL(creationFlag);
}

void KEngine::setRenderDriver(int kind)
{
    if (kind == 0) {
        if (!SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl"))
            logMessage("render_driver opengl not supported");
        return;
    }
#if defined(_WIN32)
    if (kind == 1) {
        if (!SDL_SetHint(SDL_HINT_RENDER_DRIVER, "direct3d"))
            logMessage("render_driver direct3d not supported");
    }
#endif
    // Elsewhere Direct3D does not exist: SDL picks its default driver.
}

KGraphic* KEngine::createKGraphic()
{
    if (g_rendererKind != 0)
        return nullptr;
    return new KGraphicSDL();
}

KVertexList* KEngine::createKVertexList()
{
    if (g_rendererKind != 0)
        return nullptr;
    return new KVertexListSDL();
}

bool KEngine::makeHiResFileName(char* output, size_t outputSize, const char* path)
{
    static const char kPrefix[] = "ipad3res_";
    if (!output || outputSize == 0)
        return false;
    output[0] = '\0';
    if (!path)
        return false;
    const size_t pathLength = strlen(path);
    const size_t prefixLength = sizeof(kPrefix) - 1;
    if (pathLength + prefixLength + 1 > outputSize)
        return false;
    size_t folderLength = 0;
    for (size_t i = 0; i < pathLength; ++i) {
        if (path[i] == '/' || path[i] == '\\')
            folderLength = i + 1;
    }
    memcpy(output, path, folderLength);
    memcpy(output + folderLength, kPrefix, prefixLength);
    memcpy(output + folderLength + prefixLength, path + folderLength, pathLength - folderLength);
    output[pathLength + prefixLength] = '\0';
    return true;
}

int KEngine::getRendererKind()
{
    return g_rendererKind;
}

void KEngine::resetRendererKind()
{
    g_rendererKind = -1;
}
