// Names of the networks' banner size codes, as the plug-ins log them.
#include "kivo/Runtime/Kivo/IAdMob.h"
#include "kivo/Runtime/Kivo/IFacebookAds.h"
#include "kivo/Runtime/Kivo/IIronSource.h"
#include "kivo/Runtime/Kivo/IUnityAds.h"

namespace Kivo
{

// The result points to a string literal: it stays valid for the whole run and must not be freed.
const char* ToString(AdMobBannerAdSize size)
{
    switch (size)
    {
    case AdMobBannerAdSize::Normal: return "Normal";
    case AdMobBannerAdSize::Large: return "Large";
    case AdMobBannerAdSize::Smart: return "Smart";
    case AdMobBannerAdSize::MediumRectangle: return "MediumRectangle";
    }
    // Reached when a number that names no size was cast to the enum. A default label in the switch
    // would hide the compiler's warning about a newly added size.
    return "Unknown";
}

const char* ToString(FacebookBannerAdSize size)
{
    switch (size)
    {
    case FacebookBannerAdSize::BannerHeight50: return "BannerHeight50";
    case FacebookBannerAdSize::BannerHeight90: return "BannerHeight90";
    case FacebookBannerAdSize::Interstitial: return "Interstitial";
    case FacebookBannerAdSize::RectangleHeight250: return "RectangleHeight250";
    }
    return "Unknown";
}

// "Large" is also an AdMob text, so a log line needs the network's name beside it.
const char* ToString(IronSourceBannerAdSize size)
{
    switch (size)
    {
    case IronSourceBannerAdSize::Banner: return "Banner";
    case IronSourceBannerAdSize::Large: return "Large";
    case IronSourceBannerAdSize::Rectangle: return "Rectangle";
    }
    return "Unknown";
}

// Only one size has a name here; any other number gives "Unknown".
const char* ToString(UnityBannerAdSize size)
{
    switch (size)
    {
    case UnityBannerAdSize::Normal: return "Normal";
    }
    return "Unknown";
}

} // namespace Kivo
