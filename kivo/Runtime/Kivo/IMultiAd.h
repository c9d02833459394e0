/*
 * Collects ads of one type, sharing ownership of each item through its shared_ptr.
 */
#pragma once

#include <memory>

namespace Kivo
{

template <class Ad> class IMultiAd
{
public:
    virtual ~IMultiAd() = default;
    virtual void AddItem(std::shared_ptr<Ad> item) = 0;
};

} // namespace Kivo
