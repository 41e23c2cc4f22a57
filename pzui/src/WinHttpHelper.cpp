/*
 * Runs one HTTP request as a state machine driven by polling. The constructor starts the transfer;
 * later polls move the state from sent to response requested to reading as the transfer advances,
 * and take at most one piece of the body each. Text is appended as it arrives, while binary pieces
 * are kept apart and joined at the end. The first final state, complete or failed, closes the
 * transfer and stays.
 */
#include "pzui/Timer.h"
#include "pzui/WinHttpHelper.h"

#include <cstring>

#include "KHttpClient.h"

namespace PZUI {


// The buffer has one zeroed byte beyond the largest read, so a full piece is still terminated.
WinHttpHelper::WinHttpHelper(const std::string& url, const std::string& body, bool binary)
    : m_readBuffer(new char[kReadPieceBytes + 1]()), m_binary(binary), m_transfer(new KHttpTransfer()), m_url(url),
      m_body(body)
{
    if (!m_transfer->start(url, body, kUserAgent)) {
        finish(kStateFailed);
        return;
    }
    m_requestOpen = true;
    setState(kStateSent);
}

WinHttpHelper::~WinHttpHelper()
{
    m_transfer->close();
}

void WinHttpHelper::poll()
{
    poll(Timer::getFrameStep());
}

void WinHttpHelper::poll(double elapsedSeconds)
{
    handleTransfer();
    // Time is added after the transfer is handled, so progress in this poll resets the idle time
    // first.
    m_idleTime += elapsedSeconds;
    if (m_idleTime > kIdleLimitSeconds)
        finish(kStateFailed);
    if (m_readPending) {
        m_readPending = false;
        std::memset(m_readBuffer.get(), 0, kReadPieceBytes + 1);
        issueRead();
    }
}

// What the transfer reports since the last poll stands for the notifications of an asynchronous
// client: each one handled restarts the idle time.
void WinHttpHelper::handleTransfer()
{
    if (isFinal())
        return;
    const KHttpTransfer::Phase phase = m_transfer->getPhase();
    if (phase == KHttpTransfer::kPhaseFailed) {
        m_idleTime = 0.0;
        m_readPending = false;
        finish(kStateFailed);
        return;
    }
    // The steps follow one another without else, so one poll can pass through several states when
    // the transfer is already far ahead.
    if (m_state == kStateSent && phase >= KHttpTransfer::kPhaseHeaders) {
        m_idleTime = 0.0;
        setState(kStateResponseRequested);
    }
    if (m_state == kStateResponseRequested && phase >= KHttpTransfer::kPhaseBody) {
        m_idleTime = 0.0;
        // Only a 200 answer is read; any other fails with its body unread.
        if (m_transfer->getStatusCode() != 200) {
            finish(kStateFailed);
            return;
        }
        issueRead();
        setState(kStateReading);
    }
    if (m_readOutstanding) {
        const size_t bytes = m_transfer->read(m_readBuffer.get(), kReadPieceBytes);
        // An empty read means the end only once the transfer is done; otherwise the read stays
        // outstanding for the next poll.
        if (bytes > 0)
            completeRead(bytes);
        else if (m_transfer->getPhase() == KHttpTransfer::kPhaseDone)
            completeRead(0);
    }
}

bool WinHttpHelper::hasPieceWaiting() const
{
    if (isFinal() || !m_readOutstanding)
        return false;
    return m_transfer->getBufferedBytes() > 0 || m_transfer->getPhase() == KHttpTransfer::kPhaseDone;
}

void WinHttpHelper::issueRead()
{
    if (!isFinal())
        m_readOutstanding = true;
}

void WinHttpHelper::completeRead(size_t bytes)
{
    m_readOutstanding = false;
    m_idleTime = 0.0;
    if (bytes == 0) {
        m_readPending = false;
        if (m_binary) {
            size_t total = 0;
            for (int32_t size : m_chunkSizes)
                total += static_cast<size_t>(size);
            // An empty answer still gets one byte, so its buffer is not null although its size is
            // 0.
            m_binaryResponse.reset(new unsigned char[total > 0 ? total : 1]);
            size_t at = 0;
            for (size_t i = 0; i < m_chunks.size(); ++i) {
                std::memcpy(m_binaryResponse.get() + at, m_chunks[i].get(), static_cast<size_t>(m_chunkSizes[i]));
                at += static_cast<size_t>(m_chunkSizes[i]);
            }
            m_binaryResponseSize = static_cast<int32_t>(total);
            freeChunks();
        }
        finish(kStateComplete);
        return;
    }
    if (m_binary) {
        std::unique_ptr<unsigned char[]> piece(new unsigned char[bytes]);
        std::memcpy(piece.get(), m_readBuffer.get(), bytes);
        m_chunks.push_back(std::move(piece));
        m_chunkSizes.push_back(static_cast<int32_t>(bytes));
    } else {
        // Text is taken up to the first zero byte of the piece.
        m_responseText.append(m_readBuffer.get(), strnlen(m_readBuffer.get(), bytes));
    }
    m_readPending = true;
}

void WinHttpHelper::finish(int32_t finalState)
{
    if (isFinal())
        return;
    m_state = finalState;
    m_readOutstanding = false;
    m_transfer->close();
    m_requestOpen = false;
}

void WinHttpHelper::setState(int32_t state)
{
    if (!isFinal())
        m_state = state;
}

// Ownership passes to the caller; a second call returns null with size 0.
std::unique_ptr<unsigned char[]> WinHttpHelper::takeBinaryResponse(int32_t& size)
{
    size = m_binaryResponse ? m_binaryResponseSize : 0;
    m_binaryResponseSize = 0;
    return std::move(m_binaryResponse);
}

void WinHttpHelper::freeChunks()
{
    m_chunks.clear();
    m_chunkSizes.clear();
}

} // namespace PZUI
