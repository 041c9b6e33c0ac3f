#include "network/PixelNetwork.h"

#include "network/NetFile.h"
#include "platform/FileIO.h"

void TPixelNetwork::Discard()
{
    net_ = TNet();
}

void TPixelNetwork::Save(const QString &fileName) const
{
    SaveNet(net_, fileName);
}

bool TPixelNetwork::Load(const QString &fileName)
{
    if (!FileExists(fileName))
        return false;
    if (net_.Exists()) {
        LoadNet(net_, fileName);
        return true;
    }
    // Every weight of the new network is overwritten, so its random draws
    // never show; it replaces nothing until the file has been read whole.
    TNet fresh;
    CreateNet(fresh);
    LoadNet(fresh, fileName);
    net_ = std::move(fresh);
    return true;
}
