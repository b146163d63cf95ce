#pragma once

#include "platform/SettingsStorage.h"

#include <vector>

namespace numbrook::testing {

struct StorageWrite {
    QByteArray content;
    LinkHandling links = LinkHandling::Refuse;
};

// Settings kept in memory: read() hands out what the test put there, and every write is
// recorded and, unless the test makes writes fail, becomes what the next read finds.
class MemorySettingsStorage final : public SettingsStorage {
public:
    StoredFile read() const override { return stored; }
    WriteResult write(const QByteArray& content, LinkHandling links) override {
        writes.push_back({content, links});
        if (!writable)
            return {false, QStringLiteral("the test refuses every write")};
        stored = {StoredFileKind::Plain, content};
        return {true, {}};
    }

    StoredFile stored;
    bool writable = true;
    std::vector<StorageWrite> writes;
};

} // namespace numbrook::testing
