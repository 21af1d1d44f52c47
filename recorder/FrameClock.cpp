/*
 * Turns the counter reading at each capture into frame delays in hundredths, rounding the running
 * total from the first capture.
 */
#include "FrameClock.h"

void CFrameClock::Start(LONGLONG nFrequency, LONGLONG nPeriod)
{
    m_nFrequency = nFrequency > 0 ? nFrequency : 1;
    m_nPeriod = nPeriod;
    m_bFirst = true;
    m_nGiven = m_nLast = 0;
}

int CFrameClock::Hundredths(LONGLONG ticks) const
{
    if (ticks < 0) ticks = 0;
    return (int)((ticks * 100 + m_nFrequency / 2) / m_nFrequency);
}

void CFrameClock::Capture(LONGLONG t, int* pPrevious, int* pLast)
{
    if (m_bFirst) {
        m_bFirst = false;
        m_nFirst = t;
        *pPrevious = -1;
    } else {
        const int upToNow = Hundredths(t - m_nFirst);
        *pPrevious = upToNow - m_nGiven;
        m_nGiven = upToNow;
    }
    // With frequency 1000 and period 100: t=0 gives last 10; t=157 gives previous 16 and last
    // 26-16=10.
    m_nLast = Hundredths(t - m_nFirst + m_nPeriod) - m_nGiven;
    *pLast = m_nLast;
}
