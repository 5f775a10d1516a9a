# make run  : install dependencies, build, start Jentrix
# make test : install dependencies, build, run every test
# make install PREFIX=~/.local : install the build (no root needed for a prefix of one's own)
# make package : Debian packages of the edition and of Kinterel in $(BUILD)/
BUILD ?= build
PRODUCT ?= Jentrix
PREFIX ?= /usr/local
SUDO := $(shell [ "$$(id -u)" = 0 ] || echo sudo)
DEBS := cmake ninja-build g++ pkg-config qt6-base-dev qt6-base-dev-tools qt6-charts-dev \
        qt6-serialport-dev qt6-svg-dev libqt6svg6 libgl-dev googletest libgtest-dev libgmock-dev \
        libbenchmark-dev libftdi1-dev xvfb xauth poppler-utils socat python3 openssl \
        openbox xdotool imagemagick \
        dpkg-dev desktop-file-utils appstream shared-mime-info xdg-utils libfile-mimeinfo-perl libxml2-utils \
        nlohmann-json3-dev libpugixml-dev fonts-liberation2 \
        qt6-datavisualization-dev qt6-declarative-dev

.PHONY: deps configure build run test bench install package clean

deps:
	@missing=$$(for p in $(DEBS); do dpkg-query -W -f='$${Status}\n' $$p 2>/dev/null | grep -q 'ok installed' || echo $$p; done); \
	if [ -n "$$missing" ]; then \
	  echo "Installing: $$missing"; \
	  $(SUDO) apt-get update -qq && DEBIAN_FRONTEND=noninteractive $(SUDO) apt-get install -y -qq $$missing; \
	fi

configure: deps
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DJENTRIX_PRODUCT_NAME=$(PRODUCT)

build: configure
	cmake --build $(BUILD)

run: build
	./$(BUILD)/src/ui/Jentrix

test: build
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j2

bench: build
	for b in $(BUILD)/bench/*_bench; do [ -x $$b ] && $$b; done
	for s in bench/*.sh; do sh $$s $(BUILD); done

install: build
	cmake --install $(BUILD) --prefix $(PREFIX)

package: build
	cmake --build $(BUILD) --target package
	@ls $(BUILD)/*.deb

clean:
	rm -rf $(BUILD)
