/*
 * Appends a fixed text for each service call to the one list in the owning FakeAds, so banner and
 * keyed calls keep their order relative to each other.
 */
#include "platform/device/ads_fake.h"

#include <algorithm>

namespace platform {

int FakeAds::count(const std::string& call) const {
  // Matches whole entries: after setKey("K"), "keyed:key K" counts 1 and "keyed:key" counts 0.
  return static_cast<int>(std::count(calls.begin(), calls.end(), call));
}

void FakeAds::Banners::initialize() { owner_.calls.push_back("banner:initialize"); }

void FakeAds::Banners::addBanner(AdPosition position) {
  ++owner_.bannersAdded;
  owner_.calls.push_back(position == AdPosition::Bottom ? "banner:add Bottom" : "banner:add Top");
}

void FakeAds::Banners::showInterstitial() { owner_.calls.push_back("banner:show"); }
void FakeAds::Banners::loadInterstitial() { owner_.calls.push_back("banner:load"); }

void FakeAds::Keyed::setKey(const std::string& key) { owner_.calls.push_back("keyed:key " + key); }
void FakeAds::Keyed::initialize() { owner_.calls.push_back("keyed:initialize"); }
void FakeAds::Keyed::requestPreload() { owner_.calls.push_back("keyed:preload"); }

void FakeAds::Keyed::show() {
  // Recorded and counted even while keyedReady is false.
  owner_.calls.push_back("keyed:show");
  ++owner_.keyedShown;
  owner_.keyedReady = false;
}

}  // namespace platform
