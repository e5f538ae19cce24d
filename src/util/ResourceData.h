// Read-only bytes, and the module's resources as such.
#pragma once

#include "core/StdAfx.h"

namespace wexo {

enum class DataStatus : std::int32_t { Loaded = 0, NotLoaded = 1, NotFound = 2, Empty = 3 };

class DataContainer {
public:
    DataContainer() = default;
    DataContainer(const DataContainer&) = delete;
    DataContainer& operator=(const DataContainer&) = delete;
    virtual ~DataContainer() = default;

    // Null unless the status is Loaded.
    [[nodiscard]] virtual const std::uint8_t* GetData() const = 0;
    [[nodiscard]] virtual std::uint64_t GetSize() const = 0;
    [[nodiscard]] virtual DataStatus GetStatus() const = 0;
    // Drops the bytes.
    virtual bool Release() = 0;
};

// A view of one resource of ModuleInstance; nothing is copied.
class ResourceData final : public DataContainer {
public:
    ResourceData(WORD identifier, const wchar_t* type) noexcept;
    ~ResourceData() override { Release(); }

    const std::uint8_t* GetData() const override { return data; }
    std::uint64_t GetSize() const override { return size; }
    DataStatus GetStatus() const override { return status; }
    // Answers what FreeResource does.
    bool Release() override;

private:
    DataStatus status = DataStatus::NotLoaded;
    const std::uint8_t* data = nullptr;
    std::uint64_t size = 0;
    HGLOBAL handle = nullptr;
};

}  // namespace wexo
