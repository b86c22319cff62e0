#pragma once

#include <memory>
#include <string>

namespace platform {

class SceneManager;

// Where on the screen a banner sits.
enum class AdPosition { Top, Bottom };

// An advertising service of the first kind: banners along an edge of the screen and
// interstitials, set up from the service's own configuration. What it shows and where it
// gets it is the service's business; the game only asks.
class BannerAdService {
 public:
  virtual ~BannerAdService() = default;
  virtual void initialize() = 0;
  // A banner in the service's own style at `position`, in the scene now on screen.
  virtual void addBanner(AdPosition position) = 0;
  // Shows whatever interstitial the service has ready; nothing when none is.
  virtual void showInterstitial() = 0;
  // Prepares the next interstitial.
  virtual void loadInterstitial() = 0;
};

// An advertising service of the second kind: interstitials only, under an application key,
// preloaded and then shown once ready.
class InterstitialAdService {
 public:
  virtual ~InterstitialAdService() = default;
  virtual void setKey(const std::string& key) = 0;
  virtual void initialize() = 0;
  virtual void requestPreload() = 0;
  virtual bool isReady() const = 0;
  virtual void show() = 0;
};

// Both advertising services as the engine offers them, and the slot where the keyed
// service's shared instance is kept for the rest of the run once a scene has obtained it.
class AdServices {
 public:
  virtual ~AdServices() = default;
  virtual BannerAdService& banners() = 0;
  // The keyed service's default instance.
  virtual InterstitialAdService& defaultInterstitials() = 0;
  // False when nothing is ever shown (advertising turned off for the run), so a switch for
  // it has nothing to offer.
  virtual bool showsAnything() const = 0;

  InterstitialAdService* sharedInterstitials = nullptr;
};

// Advertising turned off for the whole run: banners are never added and no interstitial is
// ever ready. The engine uses it when the program gives no other.
class NoAds : public AdServices {
 public:
  BannerAdService& banners() override { return banners_; }
  InterstitialAdService& defaultInterstitials() override { return interstitials_; }
  bool showsAnything() const override { return false; }

 private:
  class Banners : public BannerAdService {
   public:
    void initialize() override {}
    void addBanner(AdPosition) override {}
    void showInterstitial() override {}
    void loadInterstitial() override {}
  };
  class Interstitials : public InterstitialAdService {
   public:
    void setKey(const std::string&) override {}
    void initialize() override {}
    void requestPreload() override {}
    bool isReady() const override { return false; }
    void show() override {}
  };
  Banners banners_;
  Interstitials interstitials_;
};

}  // namespace platform
