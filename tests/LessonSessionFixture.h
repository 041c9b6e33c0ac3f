#pragma once

#include "FileTestSupport.h"

#include "platform/Bitmap.h"
#include "session/LessonSession.h"

#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <atomic>
#include <memory>

// A lesson over a build folder of its own, with no window: shipped samples
// in Images/, the class's own in OwnImages/, networks in net/.
class LessonSessionTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(root.isValid());
        QDir().mkpath(root.filePath("app/Images"));
        QDir().mkpath(root.filePath("app/net"));
        session = std::make_unique<TLessonSession>(TLocations(root.filePath("app"), root.filePath("data")));
    }

    QString shipped() const { return session->Locations.ShippedSampleFolder(); }

    void sample(const QString &name, const TBitmap &glyph) { writeBmp(shipped() + name, glyph); }

    // A network of kind created and saved to name in net/.
    QString savedNetwork(TNetKind kind, const QString &name)
    {
        session->SelectKind(kind);
        session->CreateNetwork();
        return session->SaveNetwork(root.filePath("app/net/" + name));
    }

    // passes of a teaching run over the taught folders, no view watching;
    // how it ended.
    TRunEnd teach(int passes = 1)
    {
        TTeachingObserver view;
        std::atomic<bool> stop = false;
        return session->Teach(passes, view, stop);
    }

    // The message the session's call raised, empty when it raised none.
    template <typename Body> static QString failureOf(Body body)
    {
        try {
            body();
        } catch (const Exception &error) {
            return QString::fromUtf8(error.what());
        }
        return {};
    }

    QTemporaryDir root;
    std::unique_ptr<TLessonSession> session;
};

// A 32×32 glyph with a vertical bar of ink at column x.
inline TBitmap bar(int x)
{
    TBitmap glyph(32, 32);
    for (int y = 4; y < 28; ++y)
        glyph.SetPixel(x, y, clBlack);
    return glyph;
}
