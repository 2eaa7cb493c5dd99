package com.common.utils;

import java.util.ArrayList;
import java.util.List;

/**
 * Desktop stand-in for the app's analytics event class. Each event is recorded as
 * "onEvent(id,label,value)" (a null string as "null") and answers the value it was given.
 */
public final class UmengEvent {
    private static final List<String> events = new ArrayList<>();

    private UmengEvent() {}

    public static int onEvent(String eventId, String label, int value) {
        events.add("onEvent(" + eventId + "," + label + "," + value + ")");
        return value;
    }

    /** The events recorded since the last take, one per line; clears the record. */
    public static String takeCalls() {
        String all = String.join("\n", events);
        events.clear();
        return all;
    }

    public static int callCount() { return events.size(); }
}
