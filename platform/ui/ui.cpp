/*
 * Turns presses and value changes of widgets into calls of named operations on other objects.
 * Press and the notifying setters deal with the widget's own state first, then give its binding
 * list to RunBindings, which resolves each entry with ResolveBinding and calls the component
 * found. BindingsOf and BindingProblem go over the same lists without calling anything, so a
 * broken binding can be reported before anyone presses it. Slider and Dropdown fit their value on
 * reading as well as on storing, because their range and options are public and may change in
 * between.
 */
#include "platform/ui/ui.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"

namespace platform {
namespace {

// Runs one binding, saying in the log which widget's binding could not run and why, since a
// silent dead button is the hardest fault to find on a phone.
void RunBinding(const UiBinding& binding, const Arg& argument, const Behaviour& widget,
                std::string_view event, std::size_t index) {
    // Looked up just before its own call, so a target that an earlier binding of the same press
    // removed is logged here rather than called.
    const BindingTarget found = ResolveBinding(binding);
    if (!found.problem.empty()) {
        Logger().Error(std::string(widget.TypeName()) + " " + widget.GetGameObject().Path() +
                       ": " + std::string(event) + " binding " + std::to_string(index) + " (" +
                       binding.typeName + "." + binding.operation + ") " + found.problem);
        return;
    }
    found.component->CallOperation(binding.operation, argument);
}

void RunBindings(const std::vector<UiBinding>& bindings, const Arg& value,
                 const Behaviour& widget, std::string_view event) {
    // A binding may change the list (or switch the widget off); this press runs what was bound
    // when it began.
    const std::vector<UiBinding> snapshot = bindings;  // NOLINT(performance-unnecessary-copy-initialization)
    for (std::size_t i = 0; i < snapshot.size(); ++i) {
        const UiBinding& binding = snapshot[i];
        // Alternative 0 is the empty argument. A slider moved to 0.5 passes 0.5 to a binding
        // without an argument, while a binding that carries 2 still passes 2.
        const bool own = binding.argument.index() != 0;
        RunBinding(binding, own ? binding.argument : value, widget, event, i);
    }
}

UiBinding MakeBinding(GameObject* target, std::string_view typeName, std::string_view operation,
                      Arg argument) {
    // The names are copied into strings, so the binding does not depend on the caller's text.
    // Nothing is looked up yet: a wrong name shows only when the binding is resolved.
    return {Handle<GameObject>(target), std::string(typeName), std::string(operation),
            std::move(argument)};
}

void RefuseNaN(const Behaviour& widget, std::string_view what) {
    Logger().Error(std::string(widget.TypeName()) + " " + widget.GetGameObject().Path() + ": " +
                   std::string(what) + " NaN refused");
}

}  // namespace

// ---------------------------------------------------------------- Bindings

BindingTarget ResolveBinding(const UiBinding& binding) {
    // Filled step by step, each lookup needing the one before. An empty problem therefore means
    // all three pointers are set, which RunBinding and BindingProblem rely on.
    BindingTarget found;
    found.target = binding.target.Get();
    if (!found.target) {
        found.problem = "has no target: it is unset or gone";
        return found;
    }
    found.component = found.target->GetComponent(binding.typeName);
    if (!found.component) {
        found.problem = "finds no " + binding.typeName + " on " + found.target->Path();
        return found;
    }
    found.operation = found.component->Operations().Find(binding.operation);
    if (!found.operation) {
        found.problem = "names an operation " + binding.typeName + " does not have";
    }
    return found;
}

// The results point into the widgets' own binding lists, so use them before a list is changed or a
// widget goes away.
std::vector<WidgetBinding> BindingsOf(const GameObject& object) {
    std::vector<WidgetBinding> found;
    const auto add = [&](const Behaviour& widget, std::string_view event,
                         const std::vector<UiBinding>& bindings, ArgKind value) {
        for (std::size_t i = 0; i < bindings.size(); ++i) {
            const ArgKind own = KindOf(bindings[i].argument);
            found.push_back({&widget, event, i, &bindings[i], own != ArgKind::None ? own : value});
        }
    };
    for (const auto& component : object.Components()) {
        if (const auto* button = dynamic_cast<const Button*>(component.get())) {
            add(*button, "click", button->onClick, ArgKind::None);
        } else if (const auto* slider = dynamic_cast<const Slider*>(component.get())) {
            add(*slider, "value change", slider->onValueChanged, ArgKind::Float);
        } else if (const auto* dropdown = dynamic_cast<const Dropdown*>(component.get())) {
            add(*dropdown, "value change", dropdown->onValueChanged, ArgKind::Int);
        }
    }
    return found;
}

std::string BindingProblem(const WidgetBinding& binding) {
    const BindingTarget found = ResolveBinding(*binding.binding);
    if (!found.problem.empty()) return found.problem;
    if (!ArgFits(found.operation->argKind, binding.passed)) {
        return "calls " + binding.binding->typeName + "." + binding.binding->operation +
               ", which takes " + std::string(ArgKindName(found.operation->argKind)) +
               ", with " + std::string(ArgKindName(binding.passed));
    }
    return {};
}

// ---------------------------------------------------------------- RectTransform

Vec3 RectTransform::AnchoredPosition() const { return GetTransform().LocalPosition(); }

void RectTransform::SetAnchoredPosition(Vec3 position) {
    GetTransform().SetLocalPosition(position);
}

// ---------------------------------------------------------------- Image

void Image::SetFillAmount(float amount) {
    // Tested before the clamp, since NaN compares false with both bounds and could pass through
    // it. RefuseNaN only logs; returning here is what keeps the old fill.
    if (std::isnan(amount)) return RefuseNaN(*this, "fill amount");
    fillAmount_ = mathf::Clamp01(amount);
}

// ---------------------------------------------------------------- Button

bool Button::Press() {
    if (!IsActiveAndEnabled() || !interactable) return false;
    // Bindings are the whole of a click: a press with none is still a press.
    RunBindings(onClick, Arg{}, *this, "click");
    return true;
}

void Button::AddClick(GameObject* target, std::string_view typeName, std::string_view operation,
                      Arg argument) {
    onClick.push_back(MakeBinding(target, typeName, operation, std::move(argument)));
}

// ---------------------------------------------------------------- HoldButton

HoldButton* HoldOf(const Button& button) {
    // Starts at the button's own object and climbs to the root. A HoldButton that holds other
    // buttons does not end the search, so one further up can still match.
    for (const GameObject* up = &button.GetGameObject(); up; up = up->Parent()) {
        if (auto* hold = up->GetComponent<HoldButton>();
            hold && (hold->press == &button || hold->release == &button))
            return hold;
    }
    return nullptr;
}

// ---------------------------------------------------------------- Slider

float Slider::Fit(float value) const {
    // The bounds may be given in either order: a minimum of 10 and a maximum of 0 still mean 0 to
    // 10.
    const float low = std::min(minValue, maxValue);
    const float high = std::max(minValue, maxValue);
    // Rounding comes before the clamp so that the range has the last word: between 0 and 2.5, 2.6
    // rounds to 3 and ends as 2.5.
    if (wholeNumbers) value = static_cast<float>(mathf::RoundToInt(value));
    return mathf::Clamp(value, low, high);
}

float Slider::Value() const { return Fit(value_); }

bool Slider::Store(float value) {
    if (std::isnan(value)) {
        RefuseNaN(*this, "value");
        return false;
    }
    // Compares with the value as read, not as stored. If 8 is stored and the maximum drops to 5,
    // the slider already reads 5, so setting 5 counts as no change and runs no bindings.
    const float before = Value();
    value_ = Fit(value);
    return value_ != before;
}

void Slider::SetValue(float value) {
    // The argument is built before the first binding runs, so a handler that sets this slider
    // again does not alter what the later bindings of this run receive.
    if (Store(value)) RunBindings(onValueChanged, Arg{value_}, *this, "value change");
}

void Slider::SetValueWithoutNotify(float value) { Store(value); }

bool Slider::Slide(float value) {
    if (!IsActiveAndEnabled() || !interactable) return false;
    // The result says the touch was taken, not that the value moved: sliding to the present value
    // runs no bindings and still returns true.
    SetValue(value);
    return true;
}

void Slider::AddChange(GameObject* target, std::string_view typeName, std::string_view operation,
                       Arg argument) {
    onValueChanged.push_back(MakeBinding(target, typeName, operation, std::move(argument)));
}

// ---------------------------------------------------------------- ScrollRect

void ScrollRect::SetHorizontalNormalizedPosition(float position) {
    if (std::isnan(position)) return RefuseNaN(*this, "scroll position");
    horizontalNormalizedPosition_ = mathf::Clamp01(position);
}

// ---------------------------------------------------------------- Dropdown

int Dropdown::Fit(int index) const {
    // Without options the upper bound below would be -1, so this case is settled first. With three
    // options, 7 becomes 2 and -1 becomes 0.
    if (options.empty()) return 0;
    return mathf::Clamp(index, 0, static_cast<int>(options.size()) - 1);
}

// Reading leaves the stored index alone: a stored 4 reads as 2 while there are three options, and
// as 4 again once there are five.
int Dropdown::Value() const { return Fit(value_); }

std::string Dropdown::SelectedText() const {
    return options.empty() ? std::string() : options[static_cast<std::size_t>(Value())];
}

void Dropdown::SetValue(int index) {
    const int before = Value();
    value_ = Fit(index);
    if (value_ != before) RunBindings(onValueChanged, Arg{value_}, *this, "value change");
}

// Fill the options first: with none, any index is stored as 0 and the choice is lost.
void Dropdown::SetValueWithoutNotify(int index) { value_ = Fit(index); }

void Dropdown::AddChange(GameObject* target, std::string_view typeName, std::string_view operation,
                         Arg argument) {
    onValueChanged.push_back(MakeBinding(target, typeName, operation, std::move(argument)));
}

}  // namespace platform
