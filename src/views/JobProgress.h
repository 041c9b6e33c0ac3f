#pragma once

#include "jobs/BackgroundJob.h"

#include <QProgressBar>

// Moves bar with job's reports; a report without a total (the work still
// counting) leaves the bar as it is.
inline void FollowJobProgress(TBackgroundJob &job, QProgressBar &bar)
{
    QObject::connect(&job, &TBackgroundJob::progressed, &bar, [&bar](int done, int total) {
        if (total > 0) {
            bar.setRange(0, total);
            bar.setValue(done);
        }
    });
}
